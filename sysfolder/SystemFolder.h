// The class SystemFolder of the library fendrix: the desktop's special folders, folder and file
// tests, a search for a file name in a folder tree, opening a location through the desktop's
// opener, an elapsed-time text, 64-bit tests and a recursive file search by pattern.
// Paths use "/"; a "\" in a path given to a member is read as "/".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/Array.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Variant.h"

namespace fendrix {

inline constexpr char kSystemFolderClassId[] = "b7f3c2a1-5d84-4e3b-9a6f-2c1d0e8f7a45";
inline constexpr char kSystemFolderInterfaceId[] = "c4e9a7d2-3b16-4f58-8d0c-6a2f1b9e5d37";

// The desktop's special-folder numbers.
enum SystemFolderCode : int32_t {
  Desktop = 0,
  StartMenu_Programs = 2,
  My_Documents = 5,
  Favorites = 6,
  Startup = 7,
  Recent = 8,
  SentTo = 9,
  Start_Menu = 11,
  Windows_Desktop = 16,
  Network_Neighborhood = 19,
  Fonts = 20,
  ShellNew = 21,
  AllUsers_Desktop = 25,
  ApplicationData = 26,
  Printhood = 27,
  TemporaryInternetFiles = 32,
  Cookies = 33,
  History = 34,
  Program_Files = 38,
};

// Opens a location with the desktop's handler and answers as the designed shell did: above 32
// means success. Replaceable so that tests open nothing.
using Opener = std::function<int32_t(const std::string& location, int32_t windowState)>;

class SystemFolder : public rt::Object {
 public:
  // The folder's path without a trailing "/", or "" for a code with no meaning here.
  std::string FindSystemFolder(int32_t lngNum);
  bool DirExists(const std::string& DName);
  // Searches the tree under DirName for FileName (letter case not told apart); DirLocation gets
  // the full path found, or "".
  bool FileExistsInDirTree(const std::string& DirName, const std::string& FileName, std::string& DirLocation);
  int32_t OpenLocation(const std::string& URL, int32_t WindowState);
  // The span from tStart to tStop as "1 d 2 hr 3 min 4 sec" (the whole days with ShowDays, the
  // rest with ShowTime; parts of 0 left out); "" for a span under a second or a negative one.
  std::string ElapsedTime(const rt::DateTime& tStart, const rt::DateTime& tStop, bool ShowDays = false,
                          bool ShowTime = false);
  rt::Variant OpenFile(const std::string& strFileName, int32_t& lngReturn);
  bool IsOS64Bit_1(bool IsWinXP);
  bool IsOS64bit_2();
  int32_t FileSearch(rt::Array<std::string>& asMatchingFiles, const std::string& sRootPath,
                     const std::string& sSearchFor, bool bRecursiveSearch = true);

  // The opener used by OpenLocation and OpenFile; returns the one it replaces.
  static Opener SetOpener(Opener opener);

 private:
  bool recursing_ = false;  // set by FileSearch around each call it makes to itself
};

// The file-name pattern rules of FileSearch: "*" any run, "?" one character, "#" one digit,
// "[list]" / "[!list]" one character in / not in the list (ranges "a-z"); the whole name must
// match. Letter case is told apart; FileSearch lowers both sides first.
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace fendrix
