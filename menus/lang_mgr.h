#pragma once
// The interface's translation tables: every fixed label is written as an English
// key and shown in the selected language (this edition: always Chinese).

#include <map>
#include <string>

class LangMgr {
 public:
  // The single instance, made on first use and kept to the end of the process.
  static LangMgr& Instance();

  // Fills both tables once; later calls return at once.
  void init();
  // The text for `key` in the selected table, or `key` itself when it has none
  // (also before init, when both tables are empty).
  std::string getWord(const std::string& key) const;

  std::map<std::string, std::string> cn;   // key -> Chinese text
  std::map<std::string, std::string> eng;  // key -> English text (the key itself)
  bool isCn = true;

  // Tests only: forgets the tables and the init guard, as at process start.
  static void ResetForTests();

 private:
  LangMgr() = default;

  static LangMgr* _instance;
  static bool _hasInit;
};
