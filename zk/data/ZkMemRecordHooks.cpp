/*
 * Runs a table's optional per-record load and save handlers, which decide through a bool reference
 * that starts as true whether each record is kept.
 */
#include "ZkMemRecordHooks.h"

#include "ZkMemTable.h"

bool ZkPostLoadedRecord(TZKCustomMemTable &table)
{
    bool accept = true;
    if (table.OnLoadRecord)
        table.OnLoadRecord(table, accept);
    if (accept)
        table.post();
    else
        table.cancel();
    return accept;
}

bool ZkSaveRecordAccepted(TZKCustomMemTable &table)
{
    bool accept = true;
    if (table.OnSaveRecord)
        table.OnSaveRecord(table, accept);
    return accept;
}
