/*
 * Builds the JSON object for the device a new working folder starts with, under the same keys
 * StateFromJson reads and StateToJson writes. A constant table of module rows is turned into
 * module objects through ModuleToJson, so the default modules have the same shape as modules
 * written later. The event log, policy and user files are literal values. FactoryItPolicy gives a
 * policy with the same five keys as the default one, with no password required and the camera
 * allowed.
 */
#include "DefaultDevice.h"

#include "Module.h"

#include <QJsonArray>

namespace {

// A plain row that can be constexpr, which a Module with its QString fields cannot be; each field
// maps in order onto a Module.
struct ModuleRow {
    const char* name;
    const char* version;
    int size;
    bool system;
};

// Rows marked system appear in the dir listing under "System modules" and the rest under
// "Applications". Every size counts against the free memory that deviceinfo reports.
constexpr ModuleRow DefaultModules[] = {
    {"core_os_kernel", "4.5.0.18", 905216, true},
    {"core_os_scheduler", "4.5.0.18", 61440, true},
    {"core_os_power", "4.5.0.18", 23552, true},
    {"core_io_filesystem", "4.5.0.18", 187392, true},
    {"core_io_usb", "4.5.0.18", 44032, true},
    {"core_io_serial", "4.5.0.11", 9216, true},
    {"core_net_stack", "4.5.0.18", 412672, true},
    {"core_net_tls", "4.5.0.18", 230400, true},
    {"core_net_dns", "4.5.0.9", 18432, true},
    {"core_radio_control", "4.5.0.18", 296960, true},
    {"core_radio_pairing", "4.5.0.14", 71680, true},
    {"core_ui_widgets", "4.5.0.18", 524288, true},
    {"core_ui_fonts", "4.5.0.18", 838656, true},
    {"core_ui_themes", "4.5.0.16", 357376, true},
    {"core_crypto", "4.5.0.18", 145408, true},
    {"core_media_codecs", "4.5.0.18", 671744, true},
    {"core_media_player", "4.5.0.12", 129024, true},
    {"lib_json", "2.0.3.1", 33792, true},
    {"lib_xml", "2.0.3.1", 57344, true},
    {"lib_zip", "1.9.0.4", 27648, true},
    {"lib_storage_db", "3.1.2.0", 204800, true},
    {"app_calendar", "4.5.0.18", 248832, true},
    {"app_contacts", "4.5.0.18", 166912, true},
    {"app_messages", "4.5.0.18", 339968, true},
    {"app_browser", "4.5.0.17", 612352, true},
    {"app_camera", "4.5.0.15", 118784, true},
    {"app_clock", "4.5.0.18", 40960, true},
    {"app_calculator", "4.5.0.10", 14336, true},
    {"app_settings", "4.5.0.18", 98304, true},
    {"app_settings_network", "4.5.0.18", 52224, true},
    {"MapsViewer", "2.3.1", 318464, false},
    {"MapsViewer_tiles", "2.3.1", 782336, false},
    {"WeatherNow", "1.8.4.2", 88064, false},
    {"WeatherNow_widget", "1.8.4.2", 12288, false},
    {"PhotoAlbum", "3.0.0", 143360, false},
    {"MusicBox", "1.2.7", 201728, false},
    {"Sudoku9", "1.0.2", 36864, false},
    {"TravelLog", "0.9.12", 75776, false},
    {"ExpenseTracker", "2.0.5.3", 109568, false},
    {"Flashlight", "1.1.0", 2048, false},
    {"UnitConverter", "1.4.1", 21504, false},
    {"PodcastShelf", "0.7.3", 158720, false},
    {"notes_plus", "3.2.0", 47104, false},
    {"notes_plus_sync", "3.2.0", 29696, false},
};

// Converts the rows in table order, so the state file and the dir listing show modules in this
// order until the state changes.
QJsonArray DefaultModuleArray() {
    QJsonArray modules;
    for (const ModuleRow& row : DefaultModules)
        modules.append(ModuleToJson({row.name, row.version, row.size, row.system}));
    return modules;
}

// Each entry is one string with the time and the text together; StateFromJson turns the array into
// the device's event log list.
QJsonArray DefaultEventLog() {
    return {
        "2024-03-11 07:58:02  Device started",
        "2024-03-11 07:58:09  Radio on",
        "2024-03-11 08:14:40  Module installed: PodcastShelf",
        "2024-03-11 12:31:17  Battery low (15%)",
        "2024-03-11 12:52:03  Charger connected",
        "2024-03-12 06:45:58  Clock drift detected",
    };
}

} // namespace

// Holds every key StateFromJson reads, which is what lets a partial state file be completed from
// it. moduleData and faults start as empty objects, so a fresh device has no faults.
QJsonObject DefaultDeviceJson() {
    return {
        {"osVersion", "4050112"},
        {"password", ""},
        {"attached", true},
        {"modules", DefaultModuleArray()},
        {"eventLog", DefaultEventLog()},
        {"clockOffsetSeconds", -3725},
        {"itPolicy", QJsonObject{{"name", "Field Staff"},
                                 {"revision", 14},
                                 {"passwordRequired", true},
                                 {"minPasswordLength", 6},
                                 {"cameraAllowed", false}}},
        {"userFiles",
         QJsonArray{"photos/IMG_0012.jpg", "photos/IMG_0013.jpg", "ringtones/Morning.mid",
                    "documents/packing list.txt", "voice/memo_0305.amr"}},
        {"moduleData", QJsonObject{}},
        {"faults", QJsonObject{}},
    };
}

// Uses the same keys as the default policy, so code reading either policy finds each key.
QJsonObject FactoryItPolicy() {
    return {{"name", "Factory"},
            {"revision", 0},
            {"passwordRequired", false},
            {"minPasswordLength", 0},
            {"cameraAllowed", true}};
}
