#pragma once
#include "Barcode.h"
#include "PaperSizes.h"
#include "ReportPage.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace zk {

// What one item of a label prints.
enum class LabelItemKind {
    Text, // fixed text; "[Name]" is replaced by the report's variable Name
    Field, // the value of a data field
    Barcode, // the value of a data field as a barcode
    Picture // the picture stored in a data field (the bytes of an image file)
};

// One item of a label: its rectangle in millimetres from the label's top
// left corner, font and alignment.
struct LabelItem {
    LabelItemKind kind = LabelItemKind::Text;
    // The text of a Text item; the field name of the others.
    QString source;
    QRectF rect;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    BarcodeType barcodeType = BarcodeType::Code128;
    // A barcode prints its text under the bars.
    bool showBarcodeText = true;

    bool operator==(const LabelItem &) const = default;
};

// A sheet of labels: the paper and its margins, the size of one label, the
// gaps between labels, how many labels go across and down a page, and the
// items every label prints. Lengths in millimetres. Labels fill a page
// across, then down.
struct LabelLayout {
    ReportPageSetup page;
    double labelWidth = 50;
    double labelHeight = 25;
    double columnGap = 0;
    double rowGap = 0;
    int columns = 1;
    int rows = 1;
    // Each label gets a thin frame, a guide for cutting.
    bool frame = false;
    QList<LabelItem> items;

    int labelsPerPage() const { return columns * rows; }
    // The top left corner of the label at an index of its page, in millimetres.
    QPointF labelOrigin(int indexOnPage) const;

    bool operator==(const LabelLayout &other) const;
};

// Why a layout cannot print, naming the setting (a length that is not a
// finite number of millimetres, labels that do not fit the paper); empty
// when it can.
QString LabelLayoutProblem(const LabelLayout &layout);

// Reads a layout file of the program's own format; nullopt with the reason
// when the file is missing, unreadable or not a layout of that format.
std::optional<LabelLayout> ReadLabelLayout(const QString &fileName, QString *error);
// Writes the layout, replacing the file; false with the reason when it cannot.
bool WriteLabelLayout(const LabelLayout &layout, const QString &fileName, QString *error);

// The layout as file text, and back (the file's contents, UTF-8).
QByteArray LabelLayoutText(const LabelLayout &layout);
std::optional<LabelLayout> ParseLabelLayout(const QByteArray &text, QString *error);

QString LabelItemKindName(LabelItemKind kind);
std::optional<LabelItemKind> LabelItemKindFromName(const QString &name);

} // namespace zk
