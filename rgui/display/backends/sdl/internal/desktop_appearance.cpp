#include <rgui/display/backends/sdl/internal/desktop_appearance.hpp>

#include <gio/gio.h>
#include <sys/stat.h>

#include <array>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// Everything below the program's calls runs on the reader's thread, in a
// GLib main context of its own (the screen-reader bridge has the default one
// on its thread): the connection, its signals and the replies to its calls
// are all handled there.

namespace rgui {

namespace {

constexpr const char* PortalName = "org.freedesktop.portal.Desktop";
constexpr const char* PortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* SettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* AppearanceNamespace = "org.freedesktop.appearance";

// The two settings read, by their index in the kept values.
enum Setting { ColourScheme = 0, Contrast = 1, SettingCount = 2 };
constexpr std::array<const char*, SettingCount> SettingKeys = {"color-scheme", "contrast"};
// The values that ask for something; 0 is "no preference", and color-scheme's
// 2, "prefer light", is what the default look is.
constexpr guint32 PreferDark = 1;
constexpr guint32 HigherContrast = 1;

// The session bus as GIO would find it, but without its last resort of
// starting a bus through dbus-launch: the environment's address, else the
// bus socket in the user's runtime directory; empty when there is neither.
std::string sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
        return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info{};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

// A setting's value as the portal sends it: a uint32 in a variant (ReadOne,
// SettingChanged), in a variant in a variant (the older Read). Anything else
// counts as no preference.
guint32 settingValue(GVariant* value) {
    GVariant* inner = g_variant_ref(value);
    for (int depth = 0; depth < 3 && g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT); ++depth) {
        GVariant* unwrapped = g_variant_get_variant(inner);
        g_variant_unref(inner);
        inner = unwrapped;
    }
    const guint32 result = g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32) ? g_variant_get_uint32(inner) : 0;
    g_variant_unref(inner);
    return result;
}

Appearance appearanceOf(const std::array<guint32, SettingCount>& values) {
    Appearance appearance;
    appearance.prefersDark = values[ColourScheme] == PreferDark;
    appearance.prefersMoreContrast = values[Contrast] == HigherContrast;
    return appearance;
}

class PortalReader;

// One call to the portal in flight: which setting, and by which method.
struct Reading {
    PortalReader* reader;
    Setting setting;
    bool older;  // Read, for a portal that lacks ReadOne
};

class PortalReader final : public DesktopAppearance {
public:
    PortalReader(std::string address, std::function<void()> changed)
        : address_(std::move(address)), changed_(std::move(changed)) {
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        cancellable_ = g_cancellable_new();
    }
    ~PortalReader() override {
        // Ends a connection still being made at once; the loop ends once
        // every call and subscription has come back.
        g_cancellable_cancel(cancellable_);
        // Always dispatched on the reader's thread (g_main_context_invoke
        // would run it here when that thread does not hold the context).
        GSource* stopping = g_idle_source_new();
        g_source_set_callback(stopping, stop, this, nullptr);
        g_source_attach(stopping, context_);
        g_source_unref(stopping);
        if (thread_.joinable()) thread_.join();
        g_object_unref(cancellable_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    void begin() {
        thread_ = std::thread([this] { run(); });
    }

    Appearance current() override {
        const std::lock_guard lock(mutex_);
        return appearance_;
    }

    bool awaitFirstAnswer(std::chrono::milliseconds patience) override {
        std::unique_lock lock(mutex_);
        return answeredChange_.wait_for(lock, patience, [this] { return answered_; });
    }

private:
    void run();
    void connect();
    void subscribe();
    // Reads both settings anew; what they say is kept once both replies came.
    void readAll();
    void read(Setting setting, bool older);
    void readDone(const Reading& reading, GVariant* reply, GError* error);
    // Keeps a setting's value, and tells of a changed answer.
    void publish();
    void answer();
    // One call or subscription fewer outstanding; the loop may end.
    void settled();

    static gboolean stop(gpointer self);
    static void replied(GObject* source, GAsyncResult* result, gpointer data);
    static void settingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                               GVariant* parameters, gpointer self);
    static void ownerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                             GVariant* parameters, gpointer self);
    static void unsubscribed(gpointer self) { static_cast<PortalReader*>(self)->settled(); }

    std::string address_;
    std::function<void()> changed_;
    std::thread thread_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GCancellable* cancellable_ = nullptr;

    // The reader thread's own.
    GDBusConnection* connection_ = nullptr;
    guint settingSubscription_ = 0;
    guint ownerSubscription_ = 0;
    // Calls and subscriptions not yet come back: each ends with a callback
    // on this thread, and the loop runs until there are none.
    int outstanding_ = 0;
    bool stopping_ = false;
    // The settings' values as read or reported last. A round of reads is
    // handed to the program once all of its replies came, as one change.
    std::array<guint32, SettingCount> values_{};
    int readsOut_ = 0;

    std::mutex mutex_;
    std::condition_variable answeredChange_;
    bool answered_ = false;
    Appearance appearance_;
};

void PortalReader::run() {
    g_main_context_push_thread_default(context_);
    connect();
    // Until stop() found nothing outstanding, or the last call came back.
    g_main_loop_run(loop_);
    // Nothing can come back any more; what the sources still hold goes.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    if (connection_ != nullptr) g_object_unref(connection_);
    connection_ = nullptr;
    g_main_context_pop_thread_default(context_);
    answer();
}

void PortalReader::connect() {
    // On this thread, which has nothing else to do until it is connected;
    // the cancellable ends a connection the bus is slow to accept.
    GError* error = nullptr;
    connection_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable_, &error);
    if (connection_ == nullptr) {
        g_clear_error(&error);
        answer();
        return;
    }
    if (g_cancellable_is_cancelled(cancellable_)) return;
    subscribe();
    readAll();
}

void PortalReader::subscribe() {
    // The changes first, so that none made while the first reads are out
    // is missed.
    ++outstanding_;
    settingSubscription_ = g_dbus_connection_signal_subscribe(
        connection_, PortalName, SettingsInterface, "SettingChanged", PortalPath, AppearanceNamespace,
        G_DBUS_SIGNAL_FLAGS_NONE, settingChanged, this, unsubscribed);
    // A portal that starts anew (or first starts after the program) is
    // read anew.
    ++outstanding_;
    ownerSubscription_ = g_dbus_connection_signal_subscribe(
        connection_, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
        PortalName, G_DBUS_SIGNAL_FLAGS_NONE, ownerChanged, this, unsubscribed);
}

void PortalReader::readAll() {
    for (int setting = 0; setting < SettingCount; ++setting)
        read(static_cast<Setting>(setting), false);
}

void PortalReader::read(Setting setting, bool older) {
    ++outstanding_;
    ++readsOut_;
    // The bus starts a portal that is installed but not running yet.
    g_dbus_connection_call(connection_, PortalName, PortalPath, SettingsInterface, older ? "Read" : "ReadOne",
                           g_variant_new("(ss)", AppearanceNamespace, SettingKeys[setting]), G_VARIANT_TYPE("(v)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, cancellable_, replied, new Reading{this, setting, older});
}

void PortalReader::replied(GObject* source, GAsyncResult* result, gpointer data) {
    const Reading reading = *static_cast<Reading*>(data);
    delete static_cast<Reading*>(data);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    reading.reader->readDone(reading, reply, error);
    if (reply != nullptr) g_variant_unref(reply);
    g_clear_error(&error);
    reading.reader->settled();
}

void PortalReader::readDone(const Reading& reading, GVariant* reply, GError* error) {
    --readsOut_;
    if (stopping_) return;
    if (reply != nullptr) {
        GVariant* value = g_variant_get_child_value(reply, 0);
        values_[reading.setting] = settingValue(value);
        g_variant_unref(value);
    } else if (!reading.older && g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
        // A portal of the first version: the same through Read.
        read(reading.setting, true);
    } else if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) &&
               !g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY)) {
        // No portal, or one that does not know the setting: no preference.
        // A portal that never answered keeps what it reported meanwhile.
        values_[reading.setting] = 0;
    }
    if (readsOut_ > 0) return;
    publish();
    answer();
}

void PortalReader::settingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                  GVariant* parameters, gpointer self) {
    auto* reader = static_cast<PortalReader*>(self);
    if (reader->stopping_ || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
    const gchar* space = nullptr;
    const gchar* key = nullptr;
    GVariant* value = nullptr;
    g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
    for (int setting = 0; setting < SettingCount; ++setting)
        if (g_strcmp0(space, AppearanceNamespace) == 0 && g_strcmp0(key, SettingKeys[setting]) == 0)
            reader->values_[setting] = settingValue(value);
    g_variant_unref(value);
    // A reply still out was sent after this signal (the bus keeps the
    // portal's messages in order): it can only confirm what is kept now.
    reader->publish();
}

void PortalReader::ownerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                GVariant* parameters, gpointer self) {
    auto* reader = static_cast<PortalReader*>(self);
    if (reader->stopping_ || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) return;
    const gchar* newOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &newOwner);
    if (newOwner != nullptr && *newOwner != '\0') reader->readAll();
}

void PortalReader::publish() {
    const Appearance now = appearanceOf(values_);
    {
        const std::lock_guard lock(mutex_);
        if (appearance_ == now) return;
        appearance_ = now;
    }
    changed_();
}

void PortalReader::answer() {
    {
        const std::lock_guard lock(mutex_);
        answered_ = true;
    }
    answeredChange_.notify_all();
}

gboolean PortalReader::stop(gpointer self) {
    auto* reader = static_cast<PortalReader*>(self);
    reader->stopping_ = true;
    if (reader->connection_ != nullptr) {
        // Each ends in unsubscribed(), perhaps only after the traffic
        // already on its way.
        if (reader->settingSubscription_ != 0)
            g_dbus_connection_signal_unsubscribe(reader->connection_, reader->settingSubscription_);
        if (reader->ownerSubscription_ != 0)
            g_dbus_connection_signal_unsubscribe(reader->connection_, reader->ownerSubscription_);
        reader->settingSubscription_ = reader->ownerSubscription_ = 0;
    }
    if (reader->outstanding_ == 0) g_main_loop_quit(reader->loop_);
    return G_SOURCE_REMOVE;
}

void PortalReader::settled() {
    --outstanding_;
    if (stopping_ && outstanding_ == 0) g_main_loop_quit(loop_);
}

}  // namespace

std::unique_ptr<DesktopAppearance> DesktopAppearance::start(std::function<void()> changed) {
    std::string address = sessionBusAddress();
    if (address.empty()) return nullptr;
    auto reader = std::make_unique<PortalReader>(std::move(address), std::move(changed));
    reader->begin();
    return reader;
}

}  // namespace rgui
