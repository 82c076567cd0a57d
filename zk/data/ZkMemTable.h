#pragma once
#include "ZKFieldFormats.h"
#include "ZkMemIndex.h"
#include "ZkMemTypes.h"

#include <QIODevice>
#include <QPointer>
#include <functional>
#include <memory>

class ZkRecordStore;
class TZKBlobStream;

// A data set that keeps its records in memory. It serves the grids and
// every user of data::DataSet like a database-backed set and adds indexes
// (the row order plus those of IndexDefs; one is current and gives the
// order), a master/detail link on the current index, tables that share one
// record store (attachment), copying from another data set, and a text and
// a binary file form.
//
// Rows of the data-set interface are the records of the current order that
// the filter and the master link accept; RecNo() and the bookmarks are
// 1-based positions in the current order, counting hidden records.
class TZKCustomMemTable : public data::DataSet, public TZKFieldFormats {
    Q_OBJECT
public:
    using Handler = std::function<void(TZKCustomMemTable &)>;
    // A question with its answer preset to true.
    using AcceptHandler = std::function<void(TZKCustomMemTable &, bool &accept)>;
    using FieldHandler = std::function<void(TZKCustomMemTable &, int fieldIndex, const ZkMemField &field)>;
    using StorageHandler = std::function<void(TZKCustomMemTable &, TZkMemTableStorageType, QIODevice &)>;
    // Reads the whole first stream and writes the second.
    using StreamHandler = std::function<void(QIODevice &from, QIODevice &to)>;

    explicit TZKCustomMemTable(QObject *parent = nullptr);
    ~TZKCustomMemTable() override;

    // Field definitions, index definitions and persistent fields are set
    // while the table is closed.
    QList<ZkFieldDef> &FieldDefs() { return m_fieldDefs; }
    const QList<ZkFieldDef> &FieldDefs() const { return m_fieldDefs; }
    QList<ZkIndexDef> &IndexDefs() { return m_indexDefs; }
    const QList<ZkIndexDef> &IndexDefs() const { return m_indexDefs; }
    // Adds a field object of its own (a calculated field, or a data field
    // with its labels); such fields replace the defaults from FieldDefs.
    void AddField(const ZkMemField &field);
    int FieldCount() const { return int(m_fields.size()); }
    const ZkMemField &Field(int index) const { return m_fields.at(index); }
    // A field object, to change its label, mask, width, visibility or flags.
    ZkMemField &Field(int index);
    QString DisplayFormat(int field) const override { return m_fields.value(field).displayFormat; }
    ZkMemField &FieldByName(const QString &name) { return Field(requireField(name)); }

    void Open();
    void Close();
    bool Active() const { return isActive(); }
    // Fills FieldDefs from the fields when empty, then recreates the field
    // objects from FieldDefs (WideString becomes String, BCD Currency) and
    // the indexes from IndexDefs. The table must be closed and stays so.
    void CreateTable();
    // Destroys the field objects of a closed table.
    void DeleteTable();
    // Cancels a pending edit and frees every record.
    void EmptyTable();
    void ClearRecords();
    // Appends the records of another data set (fields matched by name,
    // AutoInc fields left null); stops once more than a positive limit were
    // copied. Returns the number of records copied.
    int LoadFromDataSet(data::DataSet *source, int limit = 0);
    // Drops the indexes no longer in IndexDefs, adds the new ones and
    // rebuilds those that are not in order.
    void UpdateIndexes();

    QString IndexName() const { return m_indexName; }
    void SetIndexName(const QString &name);
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString &fieldNames);
    const TZkIndexes &Indexes() const { return m_indexes; }
    const TZkIndex &CurrentIndex() const { return *m_current; }
    bool EnableIndexes() const { return m_enableIndexes; }
    void SetEnableIndexes(bool enable) { m_enableIndexes = enable; }
    bool RecalcOnIndex() const { return m_recalcOnIndex; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);

    data::DataSet *MasterSource() const { return m_master; }
    // Raises "Selfreferencing master/detail relations not allowed." for a
    // master that leads back to this table.
    void SetMasterSource(data::DataSet *master);
    QString MasterFields() const { return m_masterFields; }
    void SetMasterFields(const QString &fieldNames);

    TZKCustomMemTable *AttachedTo() const { return m_attachedTo; }
    // Closes the table and makes it share the owner's records (none: a
    // fresh, empty store of its own).
    void SetAttachedTo(TZKCustomMemTable *owner);
    bool AttachedAutoRefresh = true;

    // Kept for the caller; no operation of the table reads them.
    QString SortFields;
    TZkMemTableCompareOptions SortOptions;
    TZkMemTableSaveFlags CommaTextOptions = mtfSaveData;

    // With Persistent, PersistentFile is loaded after opening and written
    // before closing.
    bool Persistent = false;
    QString PersistentFile;
    TZkMemTableSaveFlags PersistentSaveOptions = mtfSaveData | mtfSaveNonVisible;
    TZkMemTablePersistentSaveFormat PersistentSaveFormat = TZkMemTablePersistentSaveFormat::mtsfBinary;

    // 1-based position of the current record in the current order; -1
    // without one. Setting it to another valid position moves there.
    int RecNo() const;
    void SetRecNo(int recNo);
    // Records of the current order that the filter and the master link
    // accept, without a pending new record.
    int RecordCount() const;
    bool IsSequenced() const { return !m_filtered; }
    bool CanModify() const { return !m_readOnly; }
    bool IsLoading() const { return m_loading; }
    // The value a field had when the edit began (the current value outside
    // an edit).
    QVariant OldValue(int field) const;

    // Key values: one value for one key field, or a list with one value per
    // field of the semicolon-separated key list.
    bool Locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options = NoLocateOption);
    // The result field's value (a list for several) of the first record
    // with the key; null when there is none. The cursor does not move.
    QVariant Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);
    // The row of a lookup field's data set that the current record's keys
    // name (what the field shows); -1 when none does or for another field.
    int LookupSourceRow(int field) const;
    // A stream on a binary or memo field of the current record.
    std::unique_ptr<TZKBlobStream> CreateBlobStream(int field, QIODevice::OpenMode mode);

    // The file forms (ZkMemTableText.cpp, ZkMemTableBinary.cpp).
    void SaveToFile(const QString &fileName, TZkMemTableSaveFlags flags);
    void LoadFromFile(const QString &fileName);
    void SaveToBinaryFile(const QString &fileName, TZkMemTableSaveFlags flags);
    void LoadFromBinaryFile(const QString &fileName);
    void SaveToStream(QIODevice &stream, TZkMemTableSaveFlags flags);
    void LoadFromStream(QIODevice &stream);
    void SaveToBinaryStream(QIODevice &stream, TZkMemTableSaveFlags flags);
    void LoadFromBinaryStream(QIODevice &stream);

    Handler BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Handler BeforeScroll, AfterScroll;
    Handler BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Handler BeforePost, AfterPost, BeforeDelete, AfterDelete;
    Handler OnNewRecord, OnCalcFields;
    AcceptHandler OnFilterRecord;
    AcceptHandler OnSaveRecord, OnLoadRecord;
    FieldHandler OnSaveField, OnLoadField;
    StorageHandler OnSave, OnLoad;
    StreamHandler OnCompressSave, OnDecompressLoad;
    StreamHandler OnCompressBlobStream, OnDecompressBlobStream;

    // data::DataSet
    const QList<data::Field> &fields() const override { return m_dataFields; }
    int recordCount() const override;
    int recNo() const override;
    bool eof() const override;
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool moveTo(int row) override;
    // A bookmark is the record's 1-based position in the current order.
    qint64 bookmark() const override;
    // Raises "Bookmark %d not found." outside 1 to the number of slots.
    bool gotoBookmark(qint64 bookmark) override;
    qint64 recordIdAt(int row) const override;
    int rowOfBookmark(qint64 bookmark) const override;
    using DataSet::value;
    QVariant value(int field) const override;
    QVariant valueAt(int row, int field) const override;
    qint64 moneyAt(int row, int field) const override;
    using DataSet::setValue;
    void setValue(int field, const QVariant &value) override;
    void edit() override;
    void insert() override;
    void append() override;
    void post() override;
    void cancel() override;
    void deleteRecord() override;
    bool locate(const QString &field, const QVariant &value, LocateOptions options = NoLocateOption) override;
    // Makes current the index on exactly that field; nothing when there is none.
    void sort(const QString &field, Qt::SortOrder order = Qt::AscendingOrder) override;
    double sum(int field) const override;
    qint64 sumMoney(int field) const override;

private:
    friend class TZKBlobStream;
    enum class TempState {
        None,
        CalcFields,
        Filter,
        NewValue,
    };

    // fields and opening
    void buildFields();
    void rebuildDataFields();
    void buildIndexes();
    std::unique_ptr<TZkIndex> makeIndex(const ZkIndexDef &def);
    void applyIndexSettings();
    void closeCursor();

    // field lists and index selection
    std::vector<int> fieldList(const QString &names);
    void selectIndex(TZkIndex *index);
    void rebuildIndex(TZkIndex &index);

    // rows, cursor and the filter
    const std::vector<int> &visible() const;
    bool filterActive() const;
    bool accepts(ZkRecord &record) const;
    bool linkActive() const;
    int visibleCount() const;
    int positionOfRow(int row) const;
    int rowOfPosition(int position) const;
    ZkRecord *recordAtRow(int row) const;
    ZkRecord *currentRecord() const;
    const QVariantList *activeValues() const;
    // The values a data-set row shows (a pending record's buffer included).
    const QVariantList *valuesAtRow(int row) const;
    void moveToPosition(int position);
    void settleCursor();
    void markChanged();
    void notifyReset();
    void calculate(QVariantList &values) const;
    // The row of a lookup field's data set that a record's keys name; -1
    // when none does.
    int lookupRow(const ZkMemField &field, const QVariantList &values) const;
    // The value of a lookup field for a record's values.
    QVariant lookupValue(const ZkMemField &field, const QVariantList &values) const;

    // editing and index maintenance
    void beginInsert(bool append);
    void checkUnique(const QVariantList &values, const ZkRecord *editing) const;
    void maintainInsert(ZkRecord *record);
    void maintainEdit(ZkRecord *record, const QVariantList &newValues);
    void maintainDelete(ZkRecord *record);
    void refreshSharers();
    void setStoredValue(int field, const QVariant &stored);

    // searching
    QVariantList keyRecord(const std::vector<int> &keyFields, const QVariant &keyValues) const;
    int findKey(const std::vector<int> &keyFields, const QVariantList &key, bool ci, bool partial, bool visibleOnly);

    // master/detail and attachment
    void masterChanged();
    void detach();

    // files
    QList<int> savedFields(TZkMemTableSaveFlags flags) const;
    void writeText(QIODevice &stream, TZkMemTableSaveFlags flags);
    void readText(QIODevice &stream);
    void writeBinary(QIODevice &stream, TZkMemTableSaveFlags flags);
    void readBinary(QIODevice &stream);
    void saveWith(QIODevice &stream, TZkMemTableSaveFlags flags, bool text);
    void loadWith(QIODevice &stream, bool text);
    void addLoadedField(const ZkMemField &field);

    QList<ZkFieldDef> m_fieldDefs;
    QList<ZkIndexDef> m_indexDefs;
    QList<ZkMemField> m_fields;
    QList<data::Field> m_dataFields;
    bool m_ownFields = false; // fields added by AddField or CreateTable

    std::shared_ptr<ZkRecordStore> m_store;
    TZkIndexes m_indexes;
    TZkIndex *m_current;
    QString m_indexName;
    QString m_indexFieldNames;
    bool m_enableIndexes = true;
    bool m_recalcOnIndex = false;
    bool m_readOnly = false;
    bool m_filtered = false;
    bool m_loading = false;

    int m_cursor = -1; // position in the current order
    ZkRecord m_buffer; // the record being edited or inserted
    QVariantList m_oldValues;
    int m_insertPosition = 0;
    int m_insertRow = 0;
    mutable std::vector<int> m_visible;
    mutable bool m_visibleDirty = true;
    mutable TempState m_tempState = TempState::None;
    mutable QVariantList *m_tempValues = nullptr;

    QPointer<data::DataSet> m_master;
    QString m_masterFields;
    QVariantList m_masterKey;
    int m_masterFieldCount = 0;
    QList<QMetaObject::Connection> m_masterConnections;

    TZKCustomMemTable *m_attachedTo = nullptr;
};

// The table as the program's windows declare it.
class TZkMemTable : public TZKCustomMemTable {
    Q_OBJECT
public:
    using TZKCustomMemTable::TZKCustomMemTable;
};

// LoadFromDataSet with the table's scroll, post, delete, edit and
// after-insert handlers removed for the duration.
int LoadFromDataSetQuiet(TZKCustomMemTable &table, data::DataSet *source, int limit);
