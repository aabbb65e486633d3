/*
 * Creates, opens, saves, closes, imports and exports contexts, mostly through dialogs that return
 * at once and call back when the user answers. Commands that put another context in place finish
 * in start_browsing, which sets the title, restarts the history and refreshes. Saving goes through
 * write, which produces both files under one lock. The callbacks hold the Browser by reference, so
 * it must outlive any dialog that is still open.
 */
#include "interface/browser/context_commands.h"

#include <array>

#include "common/contract/threads_common.h"
#include "interface/browser/errors.h"
#include "src/platform/files.h"

namespace velkaro::Gui {
namespace {

using Purpose = FileDialog::Purpose;

// Makes every object part of the working query for as long as it lives.
class WholeContext {
 public:
  // If wq_incr throws, the destructor does not run, so wq_back is called only for a query that was
  // really added.
  explicit WholeContext(Context& context) : context_(context) {
    context.wq_incr([](const Prop&) { return Prop::All(); });
  }
  // A copy would step the working query back a second time.
  WholeContext(const WholeContext&) = delete;
  WholeContext& operator=(const WholeContext&) = delete;
  ~WholeContext() { context_.wq_back(); }

 private:
  Context& context_;
};

void set_current_file(Browser& browser, const std::optional<std::string>& name) {
  browser.current_file = name;
  browser.screen.show_title(title(name.value_or("")));
}

void start_browsing(Browser& browser, const std::optional<std::string>& name) {
  set_current_file(browser, name);
  browser.history.state_init();
  browser.refresh();
}

void read(Browser& browser, const std::string& name) {
  if (name.ends_with("neb")) {
    // awaken starts the countdown before the action runs, so updates that were queued before a
    // failure still lead to a refresh.
    browser.awaken([&] { browser.context.load(base_name(name)); });
  } else if (name.ends_with("ctx")) {
    browser.awaken([&] { browser.context.import({}, base_name(name)); });
  } else {
    throw Failure(name + ": the name of a context file ends in \".neb\" or \".ctx\"");
  }
}

void write(Context& context, const std::string& name) {
  const Threads_common::Lock lock;  // so that the two files agree
  {
    const WholeContext whole(context);
    context.export_({}, base_name(name));
  }
  context.save(base_name(name));
}

void save_under(Browser& browser, const std::string& name) {
  if (showing_errors(browser.screen, [&] { write(browser.context, name); })) {
    // The name may be a reference to current_file itself. The call builds a separate optional from
    // it, so the assignment inside does not overwrite the value it is reading.
    set_current_file(browser, name);
  }
}

// The file dialog asks about the very name that was chosen, but "work" stands for "work.neb".
bool may_write(Screen& screen, const std::string& name) {
  const std::array files = {base_name(name) + ".neb", base_name(name) + ".ctx"};
  for (const std::string& file : files) {
    // Picking an existing "work.neb" was already confirmed in the file dialog, and that answer
    // also covers a "work.ctx" beside it.
    if (file == name && file_exists(file)) return true;
  }
  for (const std::string& file : files) {
    // For "work" with both files present there is one question, about "work.neb", and its answer
    // decides for both.
    if (file_exists(file)) return screen.confirm_overwrite(file);
  }
  return true;
}

void ask_where_to_write(Browser& browser, const std::string& title, FileDialog::Action action) {
  browser.screen.file_dialog({title,
                              Purpose::write_file,
                              browser.data_dir,
                              {"*.neb"},
                              [&browser, action = std::move(action)](const std::string& name) {
                                if (may_write(browser.screen, name)) action(name);
                              }});
}

struct SectionButton {
  const char* label;
  ContextSection section;
};

constexpr std::array<SectionButton, 6> section_buttons = {{
    {"sources (src)", ContextSection::Sources},
    {"axioms (axiom)", ContextSection::Axioms},
    {"extrinsic data (mk, mv)", ContextSection::Extrinsic},
    {"features (show, hide)", ContextSection::Features},
    {"wells (wll)", ContextSection::Wells},
    {"rules (rule)", ContextSection::Rules},
}};

ContextSections ticked_sections(const FormDialog::Fields& fields) {
  ContextSections sections;
  for (std::size_t i = 0; i < section_buttons.size(); ++i) {
    // Fields are matched to sections by position, so the check buttons must come first in the form
    // and in the order of section_buttons.
    if (fields[i].on) sections.push_back(section_buttons[i].section);
  }
  return sections;
}

FormDialog::Field ctx_file_field(Browser& browser, Purpose purpose) {
  const auto browse = [&browser, purpose,
                       start = browser.last_dir](const FileDialog::Action& fill) {
    const auto chosen = [&browser, fill](const std::string& name) {
      browser.last_dir = directory_of(name);
      fill(name);
    };
    browser.screen.file_dialog({"Import context", purpose, start, {"*.ctx"}, chosen});
  };
  return {.width = 60, .browse = browse};
}

void dialog_ctx_options(
    Browser& browser, Purpose purpose,
    std::function<void(const ContextSections&, const std::string& name)> action) {
  FormDialog::Fields fields;
  for (const SectionButton& button : section_buttons) fields.push_back({button.label, true});
  // The file field has to stay last, because the OK function takes the name from the back of the
  // list.
  fields.push_back(ctx_file_field(browser, purpose));
  const auto ok = [&browser, action = std::move(action)](const FormDialog::Fields& edited) {
    const std::string& name = edited.back().text;
    // An empty name or a failed action answers false, which keeps the form open with what the user
    // entered.
    return !name.empty() &&
           showing_errors(browser.screen, [&] { action(ticked_sections(edited), name); });
  };
  browser.screen.form_dialog({"Options for context import/export", fields, ok});
}

}  // namespace

void menu_new(Browser& browser) {
  ask_where_to_write(browser, "Create a NEB context", [&browser](const std::string& name) {
    browser.context.init(base_name(name));
    start_browsing(browser, name);
  });
}

void menu_open(Browser& browser) {
  const auto open = [&browser](const std::string& name) {
    // A file that cannot be read leaves the title, current file and history alone, since
    // start_browsing is skipped.
    if (showing_errors(browser.screen, [&] { read(browser, name); })) start_browsing(browser, name);
  };
  browser.screen.file_dialog(
      {"Open a NEB context", Purpose::read_file, browser.data_dir, {"*.neb", "*.ctx"}, open});
}

void menu_save(Browser& browser) {
  if (browser.current_file) {
    save_under(browser, *browser.current_file);
  } else {
    menu_saveas(browser);
  }
}

void menu_saveas(Browser& browser) {
  ask_where_to_write(browser, "Save a NEB context",
                     [&browser](const std::string& name) { save_under(browser, name); });
}

void menu_close(Browser& browser) {
  browser.context.init(file_of_string("tmp"));
  // With no current file, the next Save asks for a name instead of writing to the one that was
  // closed.
  start_browsing(browser, std::nullopt);
}

void menu_import_ctx(Browser& browser) {
  dialog_ctx_options(browser, Purpose::read_file,
                     [&browser](const ContextSections& sections, const std::string& name) {
                       if (!name.ends_with("ctx")) return;
                       browser.awaken([&] { browser.context.import(sections, base_name(name)); });
                     });
}

void menu_export_ctx(Browser& browser) {
  dialog_ctx_options(browser, Purpose::write_file,
                     [&browser](const ContextSections& sections, const std::string& name) {
                       // Unlike write, this sets up no WholeContext, so the export runs with the
                       // user's working query in force.
                       browser.context.export_(sections, base_name(name));
                     });
}

}  // namespace velkaro::Gui
