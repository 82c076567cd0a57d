#pragma once

class TZKCustomMemTable;

// The record handlers a table's loads and saves offer each record to.

// Offers the record just loaded to OnLoadRecord: posts it when the handler
// accepts it (or there is none), else cancels it. True when it was posted.
bool ZkPostLoadedRecord(TZKCustomMemTable &table);
// Whether OnSaveRecord lets the current record be saved (true without a handler).
bool ZkSaveRecordAccepted(TZKCustomMemTable &table);
