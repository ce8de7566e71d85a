/*
 * Keeps a vector of texts in CompareText order while sorted mode is on: Add and IndexOf then go
 * through Find's binary search, and Sort puts things back in order cheaply when only the last text
 * is out of place. In unsorted mode Add appends, and IndexOf checks every text with the same
 * comparison.
 */
#include "platform/core/StringList.h"

#include <algorithm>

namespace platform {

namespace {
bool Less(const QString& a, const QString& b) {
    return StringList::CompareText(a, b) < 0;
}
} // namespace

int StringList::CompareText(const QString& a, const QString& b) {
    // Case folding comes first, so "Abc" and "aBC" collate as one text. The case-insensitive
    // tie-break then orders texts that the collation alone calls equal.
    const int byLocale = QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
    // A collation may call texts equal that differ in more than letter case.
    return byLocale != 0 ? byLocale : QString::compare(a, b, Qt::CaseInsensitive);
}

void StringList::SetSorted(bool sorted) {
    if (sorted && !sorted_)
        Sort();
    sorted_ = sorted;
}

int StringList::Add(const QString& text) {
    if (!sorted_) {
        items_.push_back(text);
        return Count() - 1;
    }
    int index = 0;
    // If an equal text is found, nothing is inserted and its index is returned. Otherwise index is
    // the lower-bound position that keeps the order.
    if (Find(text, index))
        return index;
    items_.insert(items_.begin() + index, text);
    return index;
}

bool StringList::Find(const QString& text, int& index) const {
    const auto at = std::lower_bound(items_.begin(), items_.end(), text, Less);
    index = static_cast<int>(at - items_.begin());
    return at != items_.end() && CompareText(*at, text) == 0;
}

int StringList::IndexOf(const QString& text) const {
    if (sorted_) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (CompareText(items_[i], text) == 0)
            return static_cast<int>(i);
    return -1;
}

void StringList::Sort() {
    // An empty or one-text list counts as sorted here, which also keeps end() - 1 below from
    // running on an empty list.
    if (std::is_sorted(items_.begin(), items_.end(), Less))
        return;
    // The common case of a sorted list with one text appended: move that text into place.
    if (std::is_sorted(items_.begin(), items_.end() - 1, Less)) {
        // upper_bound puts the moved text after any texts it equals, as a stable sort would. For
        // example, [b, d, c] rotates c to index 1, giving [b, c, d].
        const auto at = std::upper_bound(items_.begin(), items_.end() - 1, items_.back(), Less);
        std::rotate(at, items_.end() - 1, items_.end());
        return;
    }
    std::stable_sort(items_.begin(), items_.end(), Less);
}

void StringList::CustomSort(const std::function<bool(const QString&, const QString&)>& less) {
    std::stable_sort(items_.begin(), items_.end(), less);
}

QStringList StringList::ToStringList() const {
    QStringList out;
    out.reserve(Count());
    for (const QString& s : items_)
        out.append(s);
    return out;
}

} // namespace platform
