/*
 * ToolkitUi carries out each PreUi dialog on a toolkit::Graphics it holds by reference, so the
 * graphics object must outlive the ui. Its only other state is the region the model is drawn in,
 * which model_view_region hands out read-only for the code that draws the model. The region is
 * meaningful only after set_model_view_region has been called.
 */
#pragma once
// The main menu's dialogs on the toolkit's widgets in the graphics window.
#include "zandor/pre_model/main_menu.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_model {

// The part of the screen the model is drawn in, in world units.
struct ModelViewRegion {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  float width = 0.0f, height = 0.0f;
  // Kept beside width and height so a drawing can fit the model without dividing again; the
  // default of 1 stands for a square region.
  float aspect = 1.0f;  // width / height
};

class ToolkitUi final : public PreUi {
 public:
  // Keeps the reference only; no graphics object is created or owned here.
  explicit ToolkitUi(toolkit::Graphics& g) : g_(g) {}

  void console_line(std::string_view line) override;
  void message_box(std::string_view first, std::string_view second) override;
  void menu_title(std::string_view title) override;
  MenuPick menu_of_boxes(std::span<const std::string> labels) override;
  int question_box(std::string_view first, std::string_view second, std::string_view third,
                   std::span<const std::string> answers) override;
  int choice_box(std::string_view title, std::string_view line, std::string_view current,
                 std::span<const std::string> options) override;
  platform::MessageAnswer system_box(const platform::MessageBoxRequest& request) override;
  void show_zoom_help() override;
  MenuPick node_info_panel(std::span<const std::string> lines) override;
  void set_model_view_region() override;
  void end_graphics() override;
  std::string text_entry_box(std::string_view first, std::string_view second, int length) override;
  bool save_file_dialog(std::string& path) override;
  bool open_file_dialog(std::string& path) override;

  const ModelViewRegion& model_view_region() const { return region_; }

 private:
  toolkit::Graphics& g_;
  ModelViewRegion region_;
};

}  // namespace zandor::pre_model
