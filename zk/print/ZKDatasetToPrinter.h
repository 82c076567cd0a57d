#pragma once
#include <QFont>
#include <QStringList>

class QPainter;
class QPrinter;

namespace data {
class DataSet;
}

// A plain printed listing of a data set without a report: header lines,
// a title, bold column titles, one line per record, footer lines at the
// foot of every page. Margins are in millimetres.
class TZKDatasetToPrinter {
public:
    struct Column {
        QString fieldName;
        int width = 0; // pixels of the printer
    };

    virtual ~TZKDatasetToPrinter() = default;

    data::DataSet *DataSet = nullptr;
    QStringList Footer;
    QStringList Header;
    int LeftMargin = 10;
    int TopMargin = 5;
    QString Title;
    QFont BodyFont{QStringLiteral("Arial"), 10};
    QFont TitleFont{QStringLiteral("Arial"), 16, QFont::Bold};

    // Starts the print job on the printer, lays out every page and ends the
    // job; false with the reason when the job could not start.
    bool Print(QPrinter &printer, QString *error);

protected:
    // Lays out the listing on the canvas prepared by Print().
    virtual void PrintPages();

    QPainter *m_canvas = nullptr;
    QPrinter *m_printer = nullptr;
    bool m_printing = false;
    QList<Column> m_columns;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_bottomMargin = 0;
    int m_lineHeight = 0;
    double m_scaleX = 1;
    double m_scaleY = 1;

private:
    int pageHead();
    void footer();
    void centred(const QString &text, int y, const QFont &font);
};
