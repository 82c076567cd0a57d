/*
 * Hands out the one shared module of the run, made on first call, and its required business
 * connection.
 */
#include "ZKSharedModule.h"

#include "dataset/DataSet.h"

TZKSharedModule &TZKSharedModule::instance()
{
    static TZKSharedModule module;
    return module;
}

const db::Connection &TZKSharedModule::RequireConnection() const
{
    if (!m_connection)
        throw data::DataSetError(QStringLiteral("没有业务数据库连接"));
    return *m_connection;
}
