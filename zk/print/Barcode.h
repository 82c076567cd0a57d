#pragma once
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace zk {

enum class BarcodeType {
    Code128,
    Code39
};

// The symbology's name as a layout file writes it ("Code128", "Code39"), and
// back; an unknown name reads as nullopt.
QString BarcodeTypeName(BarcodeType type);
std::optional<BarcodeType> BarcodeTypeFromName(const QString &name);

// The widths of a symbol's elements in modules, bar first and then
// alternating space and bar, start and stop characters and check character
// included, without the quiet zones. Empty when the text cannot be encoded
// in the symbology (an empty text, or a character it has no code for), with
// the reason in error.
QList<int> BarcodeModules(BarcodeType type, const QString &text, QString *error = nullptr);

// The bars of a symbol spread over the width of area, quiet zones of ten
// modules included, each bar as tall as area.
QList<QRectF> BarcodeBars(const QList<int> &modules, const QRectF &area);

} // namespace zk
