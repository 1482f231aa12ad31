// The interface of Download as its clients see it: the class, its member list and its event
// list in the component registry, and late-bound calls by member name. The member order is the
// calling contract; the by-name table lists each member once per call type.

#include "download/Download.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

namespace pulvane {

namespace {

// Raised by CallByName when the name and call type match a row but the argument count differs.
constexpr int kWrongArgumentCount = 450;

// The constructor runs while static objects are built, through gRegistration below, so the class
// can be created by its id without any set-up call.
struct Registration {
  Registration() {
    auto& registry = rt::Registry::instance();
    registry.registerClass(kDownloadClassId, "Download", [] { return std::make_shared<Download>(); });
    // A property that can be both set and read is listed twice, so positions count every entry:
    // the four pairs take 1 to 8, IsConnected is 9 and Cancel 14. A name put in the middle would
    // shift all positions after it.
    registry.registerInterface(
        kDownloadInterfaceId,
        {"_Download",
         {"RemoteHost", "RemoteHost", "RemotePort", "RemotePort", "RemoteFile", "RemoteFile", "LocalPath",
          "LocalPath", "IsConnected", "RemoteHostIP", "FileLength", "BytesReceived", "BytesRemaining", "Cancel",
          "GetFileInformation", "StartDownload", "GetHostFilename", "Finished"}});
    // The same order as the fields of DownloadEvents, so DownloadProgress is 8 and Error 11.
    registry.registerInterface(
        kDownloadEventsInterfaceId,
        {"__Download",
         {"ContactingServer", "Connected", "Disconnected", "SendingServerRequest", "SendProgress", "SendCompleted",
          "DownloadStarted", "DownloadProgress", "DownloadCompleted", "FileInfoRetrieved", "Error"}});
  }
} gRegistration;

using Args = std::vector<rt::Variant>;

rt::Variant Flag(bool value) { return rt::Variant(value ? -1 : 0); }
// Goes through a double, so the text "8080" arrives as 8080; "eighty" fails with a type mismatch
// and 1e12 with an overflow.
int32_t Long(const rt::Variant& value) { return rt::CLng(value.toDouble()); }

// CallByName checks `arguments` before it uses `call`, which is why the lambdas may read a[0]
// without testing the size. As `call` is a plain function pointer, they cannot capture anything.
struct Member {
  const char* name;
  CallType type;
  size_t arguments;
  rt::Variant (*call)(Download&, const Args&);
};

// Each pair of name and call type occurs once, so the order of the rows does not affect which one
// is found.
const Member kMembers[] = {
    {"RemoteHost", CallType::Let, 1, [](Download& d, const Args& a) { d.RemoteHost(a[0].toText()); return rt::Variant(); }},
    {"RemoteHost", CallType::Get, 0, [](Download& d, const Args&) { return rt::Variant(d.RemoteHost()); }},
    {"RemotePort", CallType::Let, 1, [](Download& d, const Args& a) { d.RemotePort(Long(a[0])); return rt::Variant(); }},
    {"RemotePort", CallType::Get, 0, [](Download& d, const Args&) { return rt::Variant(d.RemotePort()); }},
    {"RemoteFile", CallType::Let, 1, [](Download& d, const Args& a) { d.RemoteFile(a[0].toText()); return rt::Variant(); }},
    {"RemoteFile", CallType::Get, 0, [](Download& d, const Args&) { return rt::Variant(d.RemoteFile()); }},
    {"LocalPath", CallType::Let, 1, [](Download& d, const Args& a) { d.LocalPath(a[0].toText()); return rt::Variant(); }},
    {"LocalPath", CallType::Get, 0, [](Download& d, const Args&) { return rt::Variant(d.LocalPath()); }},
    {"IsConnected", CallType::Get, 0, [](Download& d, const Args&) { return Flag(d.IsConnected()); }},
    {"RemoteHostIP", CallType::Get, 0, [](Download& d, const Args&) { return rt::Variant(d.RemoteHostIP()); }},
    {"FileLength", CallType::Get, 0, [](Download& d, const Args&) { return rt::Variant(d.FileLength()); }},
    {"BytesReceived", CallType::Get, 0, [](Download& d, const Args&) { return rt::Variant(d.BytesReceived()); }},
    {"BytesRemaining", CallType::Get, 0, [](Download& d, const Args&) { return rt::Variant(d.BytesRemaining()); }},
    {"Cancel", CallType::Method, 0, [](Download& d, const Args&) { d.Cancel(); return rt::Variant(); }},
    {"GetFileInformation", CallType::Method, 0, [](Download& d, const Args&) { d.GetFileInformation(); return rt::Variant(); }},
    {"StartDownload", CallType::Method, 0, [](Download& d, const Args&) { d.StartDownload(); return rt::Variant(); }},
    {"GetHostFilename", CallType::Method, 1,
     [](Download& d, const Args& a) { return rt::Variant(d.GetHostFilename(a[0].toText())); }},
    {"Finished", CallType::Get, 0, [](Download& d, const Args&) { return Flag(d.Finished()); }},
};

}  // namespace

// The cast needs the real type of the object, so another rt::Object fails here before any name is
// looked at.
rt::Variant CallByName(rt::Object& object, const std::string& member, CallType type, const std::vector<rt::Variant>& args) {
  auto* download = dynamic_cast<Download*>(&object);
  if (!download) rt::Raise(rt::kNoSuchMember);
  for (const Member& entry : kMembers) {
    // A known name with the wrong call type is passed over too, so setting Finished ends in the
    // error after the loop.
    if (entry.type != type || !rt::SameText(member, entry.name)) continue;
    // Tested only on the matching row: GetHostFilename without an argument gives 450, not 438.
    if (args.size() != entry.arguments)
      rt::Raise(kWrongArgumentCount, {}, "Wrong number of arguments or invalid property assignment");
    return entry.call(*download, args);
  }
  // No return value follows, because Raise is counted on not to come back.
  rt::Raise(rt::kNoSuchMember);
}

}  // namespace pulvane
