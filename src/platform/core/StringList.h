#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of texts that can keep itself sorted. Texts are compared without regard to letter
// case in the user's locale. In sorted mode a text equal to one already held is dropped; an
// unsorted list appends at the end and keeps duplicates.
class StringList {
public:
    StringList() = default;
    explicit StringList(bool sorted) : sorted_(sorted) {}

    static int CompareText(const QString& a, const QString& b);

    bool Sorted() const { return sorted_; }
    // Switching sorted mode on sorts the texts already held.
    void SetSorted(bool sorted);

    // The index of the text added, or of the equal text a sorted list already holds.
    int Add(const QString& text);
    // Binary search of a sorted list: true with the index of an equal text, else false with the
    // index at which the text would be inserted.
    bool Find(const QString& text, int& index) const;
    int IndexOf(const QString& text) const;
    void Sort();
    // Stable reorder by a comparison of the caller's; only for a list not in sorted mode.
    void CustomSort(const std::function<bool(const QString&, const QString&)>& less);

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    const QString& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    void Clear() { items_.clear(); }
    // Swaps two texts; only for a list not in sorted mode.
    void Exchange(int a, int b) {
        std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
    }
    QStringList ToStringList() const;

    std::vector<QString>::const_iterator begin() const { return items_.begin(); }
    std::vector<QString>::const_iterator end() const { return items_.end(); }

private:
    std::vector<QString> items_;
    bool sorted_ = false;
};

} // namespace platform
