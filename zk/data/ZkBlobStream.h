#pragma once
#include <QBuffer>
#include <QPointer>

class TZKCustomMemTable;

// The stream CreateBlobStream hands out for a binary or memo field of the
// current record. A stream opened for writing starts empty; what was written
// becomes the field's value when the stream is closed or destroyed (null
// when nothing was). Other modes start with the stored bytes at position 0
// and store nothing.
class TZKBlobStream : public QBuffer {
    Q_OBJECT
public:
    TZKBlobStream(TZKCustomMemTable &table, int field, QIODevice::OpenMode mode);
    ~TZKBlobStream() override;

    void close() override;
    bool modified() const { return m_modified; }

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    void commit();

    QPointer<TZKCustomMemTable> m_table;
    int m_field;
    bool m_writing;
    bool m_modified = false;
};
