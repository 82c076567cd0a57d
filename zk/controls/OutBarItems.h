#pragma once
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

// A list of items that keeps its order: items are added at the end or
// inserted, removed and moved to another place.
template <class Item> class TOutCollection {
public:
    int count() const { return int(m_items.size()); }
    const Item &operator[](int index) const { return m_items[index]; }
    Item &operator[](int index) { return m_items[index]; }
    Item &add(const Item &item = Item())
    {
        m_items.append(item);
        return m_items.last();
    }
    Item &insert(int index, const Item &item = Item())
    {
        m_items.insert(index, item);
        return m_items[index];
    }
    void remove(int index) { m_items.removeAt(index); }
    void move(int from, int to) { m_items.move(from, to); }
    void clear() { m_items.clear(); }
    template <class Predicate> void removeIf(Predicate predicate) { m_items.removeIf(predicate); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QList<Item> m_items;
};

// A button of a side-bar panel: a picture from the bar's image list and a
// caption under or beside it.
struct TSWOutButton {
    QString Text;
    int ImageIndex = 0;
    int versionIndex = 0;
    std::function<void()> onClick;

    // Copies what a design gives a button: the caption, the picture and the click.
    void Assign(const TSWOutButton &source)
    {
        Text = source.Text;
        ImageIndex = source.ImageIndex;
        onClick = source.onClick;
    }
};
using TSWOutButtons = TOutCollection<TSWOutButton>;

// A panel of the side bar: its tab's caption and the buttons shown while it is open.
struct TSWOutPanel {
    QString Text;
    TSWOutButtons Buttons;
    std::function<void()> onClick;
    // The buttons use the bar's small pictures, beside their captions.
    bool SmallImages = false;
    int VersionIndex = 0;
    int IsService = 0;

    // Copies the caption only.
    void Assign(const TSWOutPanel &source) { Text = source.Text; }
    QString displayName() const { return Text.isEmpty() ? QStringLiteral("TSWOutPanel") : Text; }
};
using TSWOutPanels = TOutCollection<TSWOutPanel>;
