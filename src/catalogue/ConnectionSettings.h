#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace catalogue {

// Where a catalogue object finds its database: the settings' paths and the password, taken as
// values when the object is built, so that the catalogue needs nothing of the settings store.
struct ConnectionSettings {
    QString BasePath; // the catalogue file
    QString BaseDir;  // its folder
    QString BaseDSN;  // the file data source beside it
    QString Password;

    bool operator==(const ConnectionSettings&) const = default;
};

// The connection string of these settings, piece by piece in the program's fixed order. It is
// composed for its readers only: the file opened is always BasePath, whatever the other pieces
// hold.
QString ComposeConnectionString(const ConnectionSettings& settings);

// Where the connections that follow the settings take them: the application makes one over its
// settings store and hands it to the catalogue objects it creates, and says when the settings
// change. It must outlive those objects.
class ConnectionSettingsSource {
public:
    using Reader = std::function<ConnectionSettings()>;
    explicit ConnectionSettingsSource(Reader read) : read_(std::move(read)) {}
    ConnectionSettingsSource(const ConnectionSettingsSource&) = delete;
    ConnectionSettingsSource& operator=(const ConnectionSettingsSource&) = delete;

    ConnectionSettings Current() const { return read_ ? read_() : ConnectionSettings{}; }
    // Says that the settings may have changed: every connection following this source takes
    // them again at its next read, and every listener is told.
    void Changed() {
        ++generation_;
        for (const auto& [id, listener] : std::map<int, std::function<void()>>(listeners_))
            listener();
    }
    // Counts those changes, so that a connection sees whether one came since it last looked.
    std::uint64_t Generation() const { return generation_; }

    // Calls `listener` after every change while the returned handle lives; the handle must not
    // outlive the source.
    [[nodiscard]] std::shared_ptr<void> Listen(std::function<void()> listener) {
        const int id = ++lastListener_;
        listeners_.emplace(id, std::move(listener));
        return std::shared_ptr<void>(nullptr, [this, id](void*) { listeners_.erase(id); });
    }

private:
    Reader read_;
    std::uint64_t generation_ = 0;
    std::map<int, std::function<void()>> listeners_;
    int lastListener_ = 0;
};

} // namespace catalogue
