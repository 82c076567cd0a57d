#pragma once
#include "frame/ItemKind.h"

#include <QTest>

// Suites that run once for books and once for magazines name the kind in a
// "kind" column of their data rows.
inline const ItemKind &KindNamed(const QString &name)
{
    return name == u"magazine" ? MagazineKind() : BookKind();
}

inline void BothKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("book") << QStringLiteral("book");
    QTest::newRow("magazine") << QStringLiteral("magazine");
}
