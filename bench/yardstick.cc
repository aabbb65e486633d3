#include "bench/yardstick.h"

#include <dlfcn.h>
#include <sqlite3.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "bench/workloads.h"
#include "src/platform/error.h"
#include "src/platform/memory.h"

namespace velkaro::bench {
namespace {

// The allocator of the C library, which SQLite's users allocate from. The benchmark itself, as the
// program, has another that keeps its heap in huge pages. SQLite needs the size of each block,
// which goes in front of it, as SQLite's own allocator keeps it where the C library does not tell.
class SystemHeap {
 public:
  // Has SQLite allocate from it. To be called before SQLite is first used in the process.
  static void use() {
    static const sqlite3_mem_methods methods = {
        allocate,     release, reallocate, size_of, rounded, [](void*) { return SQLITE_OK; },
        [](void*) {}, nullptr};
    if (heap().malloc_ != nullptr) sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
  }

 private:
  using Size = sqlite3_int64;

  SystemHeap() {
    void* const library = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return;
    malloc_ = reinterpret_cast<void* (*)(std::size_t)>(dlsym(library, "malloc"));
    realloc_ = reinterpret_cast<void* (*)(void*, std::size_t)>(dlsym(library, "realloc"));
    free_ = reinterpret_cast<void (*)(void*)>(dlsym(library, "free"));
    if (realloc_ == nullptr || free_ == nullptr) malloc_ = nullptr;
  }

  static const SystemHeap& heap() {
    static const SystemHeap heap;
    return heap;
  }

  static void* with_size(void* block, int size) {
    if (block == nullptr) return nullptr;
    const Size stored = size;
    std::memcpy(block, &stored, sizeof stored);
    return static_cast<char*>(block) + sizeof(Size);
  }
  static void* start_of(void* data) { return static_cast<char*>(data) - sizeof(Size); }

  static void* allocate(int size) { return with_size(heap().malloc_(size + sizeof(Size)), size); }
  static void release(void* data) { heap().free_(start_of(data)); }
  static void* reallocate(void* data, int size) {
    return with_size(heap().realloc_(start_of(data), size + sizeof(Size)), size);
  }
  static int size_of(void* data) {
    Size size = 0;
    std::memcpy(&size, start_of(data), sizeof size);
    return static_cast<int>(size);
  }
  static int rounded(int size) { return (size + 7) & ~7; }

  void* (*malloc_)(std::size_t) = nullptr;
  void* (*realloc_)(void*, std::size_t) = nullptr;
  void (*free_)(void*) = nullptr;
};

class Facts {
 public:
  Facts() {
    sqlite3* opened = nullptr;
    sqlite3_open(":memory:", &opened);
    database_.reset(opened);
    run("CREATE TABLE facts (object INTEGER, attribute TEXT, word TEXT)");
    insert_ = prepare("INSERT INTO facts VALUES (?, ?, ?)");
  }

  // Returns the number of rows of the result.
  std::size_t run(const char* sql) { return finish(prepare(sql)); }

  // A word that a title holds twice is one fact.
  void insert(int object, const char* attribute, std::vector<std::string> words) {
    std::ranges::sort(words);
    words.erase(std::ranges::unique(words).begin(), words.end());
    for (const std::string& word : words) {
      sqlite3_bind_int(insert_.get(), 1, object);
      sqlite3_bind_text(insert_.get(), 2, attribute, -1, nullptr);
      sqlite3_bind_text(insert_.get(), 3, word.c_str(), -1, nullptr);
      finish(insert_);
    }
  }

 private:
  using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

  Statement prepare(const char* sql) {
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(database_.get(), sql, -1, &prepared, nullptr);
    return {prepared, sqlite3_finalize};
  }

  // Steps through every row of the result, and counts them.
  std::size_t finish(const Statement& statement) {
    std::size_t rows = 0;
    int status = SQLITE_ROW;
    for (; (status = sqlite3_step(statement.get())) == SQLITE_ROW; ++rows) {
    }
    if (status != SQLITE_DONE) throw Failure(sqlite3_errmsg(database_.get()));
    sqlite3_reset(statement.get());
    return rows;
  }

  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database_{nullptr, sqlite3_close};
  Statement insert_{nullptr, sqlite3_finalize};
};

void load(Facts& facts, const std::vector<Article>& all) {
  facts.run("BEGIN");
  for (int object = 0; const Article& a : all) {
    ++object;
    facts.insert(object, "type", {"article"});
    facts.insert(object, "ref", {a.key});
    facts.insert(object, "author", a.authors);
    facts.insert(object, "title", a.title);
    facts.insert(object, "journal", a.journal);
    facts.insert(object, "keywords", a.keywords);
    facts.insert(object, "volume", {std::to_string(a.volume)});
    facts.insert(object, "pages", {a.pages});
    facts.insert(object, "year", {std::to_string(a.year)});
  }
  facts.run("COMMIT");
  facts.run("CREATE INDEX by_word ON facts (attribute, word, object)");
  facts.run("CREATE INDEX by_object ON facts (object, attribute, word)");
  facts.run("ANALYZE");
}

// Facts are distinct, so each counts one article.
constexpr const char* count_title_words =
    "SELECT t.word, COUNT(*) FROM facts y JOIN facts t ON t.object = y.object "
    "WHERE y.attribute = 'year' AND y.word BETWEEN '1990' AND '1999' AND t.attribute = 'title' "
    "GROUP BY t.word";

}  // namespace

Figures measure_yardstick(const std::vector<Article>& all) {
  // SQLite runs as its users run it: with the C library's allocator, and the pages that the system
  // gives a program that does not ask for huge ones. The benchmark asks for them for the engine,
  // whose heap they are part of.
  if (huge_pages_on_request()) prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
  SystemHeap::use();
  Facts facts;
  Figures figures;
  figures.add("load_s", seconds([&] { load(facts, all); }));
  std::size_t words = 0;
  figures.add("group_by_ms", milliseconds([&] { words = facts.run(count_title_words); }));
  figures.add("group_by_words", static_cast<double>(words));
  return figures;
}

}  // namespace velkaro::bench
