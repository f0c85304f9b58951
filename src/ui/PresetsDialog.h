#pragma once
// One modal dialog for managing named presets of whatever the screen behind
// it edits: it lists what has been saved, applies or deletes an entry, and
// saves the current state under a new or existing name. It knows nothing of
// what is stored: the owner's four callables list, apply, delete and save.
// Replacing an existing name and deleting each ask once more first; both
// pending confirmations are held for the whole dialog, not per row.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ModalDialog.h"

namespace qel {

class Button;
class Label;
class LineEdit;
class VBoxContainer;

struct PresetEntry {
    std::optional<std::string> name;
    // A widget; tagged "portrait" = true it is shown at the left of its row.
    std::unique_ptr<Node> preview;
};

class PresetsDialog : public ModalDialog {
public:
    static constexpr int MAX_NAME = 24;

    PresetsDialog();

    std::string title = "Saved";
    std::string noun = "spellbook";
    std::function<std::vector<PresetEntry>()> list_fn;
    std::function<void(const std::string&)> use_fn;
    std::function<void(const std::string&)> delete_fn;
    std::function<std::string(const std::string&)> save_fn;
    std::string suggested_name;

    void refresh();
    void close() { ModalDialog::close(); }

    // For the owner's screen and tests.
    LineEdit* name_field() const { return _field; }
    Button* save_button() const { return _save_button; }
    Button* close_link() const { return _close_link; }
    Label* status() const { return _status; }
    VBoxContainer* rows() const { return _rows; }
    const std::string& pending_replace() const { return _pending_replace; }
    const std::string& pending_delete() const { return _pending_delete; }
    void _save();

protected:
    void on_enter_tree() override;

private:
    struct Listed {
        std::string name;
        std::unique_ptr<Node> preview;
    };
    void _build();
    std::vector<Listed> _entries();
    void _add_row(Listed entry);
    void _delete(const std::string& name, Button* link);
    void _set_status(const std::string& text, Color colour);

    bool _built = false;
    LineEdit* _field = nullptr;
    Button* _save_button = nullptr;
    Button* _close_link = nullptr;
    Label* _status = nullptr;
    VBoxContainer* _rows = nullptr;
    std::string _pending_replace;
    std::string _pending_delete;
    std::vector<std::unique_ptr<Node>> _graveyard;
};

}  // namespace qel
