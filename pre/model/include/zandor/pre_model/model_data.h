#pragma once
// The model the pre-processor holds while it runs: its tables and the
// parameter records that the main menu, the editors, the input-file reader
// and writer and the generation share. One instance of each, owned by the
// program's main routine and passed down.
//
// Reals of the model are 4-byte: the input file is written from them, so a
// value reads back exactly as the user typed it into a 4-byte field.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "zandor/common/units.h"
#include "zandor/pre_model/load_spring_list.h"
#include "zandor/pre_model/model_table.h"
#include "zandor/pre_model/property_sets.h"
#include "zandor/pre_model/store_use.h"
#include "zandor/pre_model/typed_value.h"

namespace zandor::pre_model {

struct ModelLimits {
  std::int32_t maxnod = 44500;
  std::int32_t maxelm = 43500;
  std::int32_t maxpil = 50;
  std::int32_t cap_grid = 99;  // 2 MAXPIL - 1
  std::int32_t ibeam_capacity = 1000;
  std::int32_t load_list_capacity = 50000;
  std::int32_t mtot = 960000;
  std::int32_t soil_layers = 20;
  std::int32_t pydata_rows = 40;
  std::int32_t pydata_columns = 20;
  std::int32_t rwdata_rows = 20;
  std::int32_t rwdata_columns = 7;
  std::int32_t prld_rows = 100;
  std::int32_t structure_properties = 10;
  std::int32_t extra_members = 500;
};

struct ModelCounts {
  std::int32_t nodes = 0;
  std::int32_t equations = 0;
  std::int32_t current_load_case = 0;  // 0 = none
  std::int32_t piles = 0;
  std::int32_t cap_pier_nodes = 0;  // nodes 1 to this may carry loads and springs
  std::int32_t stiffness_mode = 0;  // 1 = foundation-stiffness run
  std::int32_t elements = 0;
  std::int32_t springs = 0;
};

struct ModelControl {
  float ground_elevation = 0.0f;
  std::int32_t max_iterations = 50;
  std::int32_t summary_output = 1;
  std::int32_t load_cases = 0;  // NUMLC
  // U= of CONTROL: kips and inches, kN and m or kN and mm. A mixed-form file
  // is held in kips and inches with its form in input_format_code.
  UnitsOption units_code = UnitsOption::kips_inches;
  std::int32_t input_format_code = 0;  // CONTROL V= x 100; 100 = mixed units file
  float tolerance = 1.0f;
  std::int32_t nlopt = 3;  // material option: 1 linear, 2 nonlinear, 3 linear with interaction diagrams
  // The units the model's numbers were given in (by New or Retrieve): a
  // choice of units after them only relabels the numbers, so New converts
  // what it proposes from the model it replaces.
  UnitsOption values_units = UnitsOption::kips_inches;
};

struct ModelTexts {
  std::string title;       // PROBLEM line 1, 79 characters at most
  std::string units_line;  // PROBLEM line 2
  std::string file_name;   // empty: the model has no file yet
};

// The PRINT switches in the order of their keys L, M, D, O, S, P, T, F, C, B, I.
using PrePrintFlags = std::array<std::int32_t, 11>;

struct PreUnitNumbers {
  std::int32_t screen = 6;
  std::int32_t keyboard = 5;
  std::int32_t current_input = 9;
  std::int32_t file = 10;
  std::array<std::int32_t, 6> others{12, 11, 13, 14, 15, 16};
};

struct PileGridParameters {
  std::int32_t cycles = 0;
  std::int32_t kfix = 0;  // head fixity: 0 pinned, 1 fixed
  std::int32_t pile_s = 5;
  std::int32_t npx = 1;
  std::int32_t npy = 1;
  std::int32_t missing = 0;
  std::int32_t piles = 0;  // NPX x NPY - missing
};

struct PileControl {
  float total_length = 0.0f;  // sum of the segment lengths, along the pile
  float free_length = 0.0f;   // vertical height above the soil
  float cap_elevation = 0.0f;
  float axeff = 0.0f;
  float partial_fixity = 0.0f;
  float slump = 0.0f;
  float unit_weight = 0.0f;
};

struct CapProperties {
  float e = 0.0f;
  float u = 0.0f;
  float t = 0.0f;
  float w = 0.0f;  // read from input files, never written
  std::int32_t removed_cells = 0;
  std::int32_t own_thickness_cells = 0;
};

// The user-defined tip curve (tip soil model 5).
struct TipCurve {
  std::array<float, 10> displacements{};
  std::array<float, 10> resistances{};
};

struct SoilControl {
  std::int32_t iflex = 0;  // soil option: 0 p-y multipliers, 1 all 1.0, 2 no soil
  std::int32_t itip = 0;   // tip option
  std::int32_t layers = 0;
  float tstif = 0.0f;
  float average_shear_modulus = 0.0f;
  float average_poisson = 0.0f;
  std::array<float, 3> qz{};
  // Starts as the type the tip model shows first (a driven pile): the engine
  // refuses a tip line whose code is not 1 to 5.
  float tip_soil_model = 1.0f;
  TipCurve tip_curve;
};

// One user-defined soil curve of a layer: 10 points at its top and bottom.
struct UserCurve {
  std::array<float, 10> x_top{};
  std::array<float, 10> x_bottom{};
  std::array<float, 10> y_top{};
  std::array<float, 10> y_bottom{};
};

// Three curve kinds (1 p-y, 2 t-z, 3 T-theta) for every one of the 20 layers.
struct UserCurveTables {
  static constexpr int slots = 60;
  std::array<UserCurve, slots> curves{};
};
// The slot (from 0) of curve kind c (1 to 3) of layer k (1 to 20).
constexpr int user_curve_slot(int layer, int kind) { return 3 * (layer - 1) + kind - 1; }

// The tip soil type a stored code stands for: the code to the nearest integer,
// and 1 (driven pile) for a code outside 1 to 5, such as the 0 that older files
// carry when the tip model was never opened. The tip model shows this type
// and Save writes it, so the screen and the file agree.
int shown_tip_soil_model(float code);

struct StructureTypeFlags {
  std::int32_t pier = 0;
  std::int32_t high_mast = 0;
  std::int32_t sound_wall = 0;
  std::int32_t retaining_wall = 0;
  std::int32_t column_analysis = 0;
  std::int32_t nodes_per_pile = 17;
};

struct PierParameters {
  float column_spacing = 0.0f;  // S=
  float height = 0.0f;          // H=
  float first_offset = 0.0f;    // O=
  float cantilever_length = 0.0f;  // W=
  std::int32_t bearing_count = 0;
  float bearing_spacing = 0.0f;
  float first_bearing = 0.0f;
  std::int32_t bearing_option = 0;  // 0 none chosen, 1 uniform, 2 one by one
  std::int32_t columns = 0;         // N=
  std::int32_t column_nodes = 3;    // C=
  std::int32_t beam_nodes = 2;      // B= first value
  std::int32_t cantilever_nodes = 2;  // B= second value
  std::int32_t extra_members = 0;     // A= first value
  std::int32_t extra_property_sets = 0;  // A= second value
  std::int32_t taper_column_steps = 0;      // T= first value
  std::int32_t taper_cantilever_steps = 0;  // T= second value
};

// Distances between neighbouring bearings given one by one: entry k from
// bearing k + 1 to bearing k + 2. The run takes any number of bearings, so
// the list grows with the count (hold_bearings); it starts with room for 41.
using BearingPositions = std::vector<float>;

// Room in `b` for the distances of `count` bearings.
void hold_bearings(BearingPositions& b, std::int32_t count);

struct WallParameters {
  float angle = 90.0f;          // A=, the back from the horizontal: a vertical back
  float ground_slope = 0.0f;    // S=
  float water_height = 0.0f;    // H=
  float water_density = 0.0f;   // G=
  std::array<float, 3> surcharge{};  // Q= magnitude, distance, width
  std::int32_t surcharge_option = 0;  // 0 none, 1 uniform, 2 line, 3 strip
  std::int32_t pressure_option = 0;   // 1 at rest, 2 active
  std::int32_t layers = 0;
};

// Per structure property number: I= (two), J=, A=, E=, G= and W=.
struct MemberProperties {
  std::array<std::array<float, 7>, 20> slots{};
  std::int32_t pier_material_option = 0;  // J= of the structure line
};

// Owner keys of comment lines.
namespace comment_owner {
constexpr std::int32_t pile_group = 1;
constexpr std::int32_t after_linear_groups = 2;  // read after linear pile groups
constexpr std::int32_t soil = 3;
constexpr std::int32_t structure = 4;
constexpr std::int32_t loads = 5;
// Sections whose comments no editor shows: kept from the file retrieved and
// written back with their section.
constexpr std::int32_t problem = 11;
constexpr std::int32_t print = 12;
constexpr std::int32_t control = 13;
constexpr std::int32_t missing = 14;
constexpr std::int32_t batter = 15;
constexpr std::int32_t cap = 16;
constexpr std::int32_t remove = 17;
constexpr std::int32_t file_head = 18;  // before the PROBLEM header
constexpr std::int32_t pile_segment_base = 200000;  // + segment n
constexpr std::int32_t structure_property_base = 300000;  // + property n
}  // namespace comment_owner

struct CommentLine {
  std::int32_t owner = 0;
  std::string text;  // 79 characters at most
};

// The comment lines of the input file in their order, however many.
struct CommentLines {
  std::vector<CommentLine> lines;
  int count_for(std::int32_t owner) const;
};

// The pile-layout and column editors' working copy of the pile group.
struct PileEditCopy {
  std::int32_t nx = 1;
  std::int32_t ny = 1;
  std::int32_t missing = 0;
  std::int32_t piles = 0;
  std::int32_t cycles = 0;
  std::int32_t kfix = 0;
  std::int32_t pile_s = 5;
  float total_length = 0.0f;
  float free_length = 0.0f;
  float cap_elevation = 0.0f;
  PropertyValues properties;
};

// Everything the node numbers of the cap and the structure depend on, as the
// last successful generation had it. Spacings, heights and offsets move nodes
// but keep their numbers, so they are not part of it.
struct LastGeneratedLayout {
  std::int32_t pier_columns = 0;
  std::int32_t column_nodes = 0;  // for a retaining wall: the stem nodes
  std::int32_t beam_nodes = 0;
  std::int32_t cantilever_nodes = 0;
  std::int32_t npx = 0;
  std::int32_t npy = 0;
  std::int32_t structure_kind = -1;  // none generated yet
  std::int32_t stiffness_mode = 0;
  bool cantilever = false;
  std::vector<std::int32_t> missing;  // column, row of each missing pile
  friend bool operator==(const LastGeneratedLayout&, const LastGeneratedLayout&) = default;
};

// The tables of the model, each sized once from the limits (size_model_tables)
// and owned here.
struct ModelArrays {
  ModelTable<float> xyz;          // MAXNOD x 3
  ModelTable<std::int32_t> id;    // MAXNOD x 6
  ModelTable<std::int32_t> elem;  // MAXELM x 11
  ModelTable<float> load;         // MAXNOD x 6
  ModelTable<float> sxyz;         // MAXNOD x 2
  ModelTable<float> pspacx;       // MAXPIL
  ModelTable<float> pspacy;       // MAXPIL
  ModelTable<float> rmcap;        // MAXPIL x 2 MAXPIL
  ModelTable<std::int32_t> lrmcap;  // MAXPIL^2 x 2
  ModelTable<std::int32_t> lthcap;  // MAXPIL^2 x 2
  ModelTable<float> thcap;          // MAXPIL^2
  ModelTable<float> bpad;           // MAXPIL^2
  ModelTable<float> colay;          // 60 x 4
  ModelTable<float> lmxtrt;         // 6 x 500: x, y, z of end I, then of end J (PreModel::extra_end_recorded)
  ModelTable<std::int32_t> lmxtra;  // 500 x 5
  ModelTable<float> pymult;         // MAXPIL x 2
  ModelTable<std::int32_t> mspile;  // 2 x MAXPIL^2
  ModelTable<float> pydata;         // 40 x 20
  ModelTable<float> batter;         // MAXPIL^2 x 2
  ModelTable<float> xycbat;         // MAXPIL^2 x 3
  ModelTable<std::int32_t> icap;    // 99 x 99
  ModelTable<std::int32_t> ibeam;   // 3 x 1000
  ModelTable<float> pgeo;           // MAXPIL^2 x 2
  ModelTable<float> ptable;         // MAXPIL^2 x 7
  ModelTable<float> rwdata;         // 20 x 7
  ModelTable<float> prld;           // 100 x 2
};


// The 28 tables of the model with their names and shapes, in the order the
// memory lines count them (store_use.h); two of them, LDSPRT (9 values per
// entry) and LDSPRI (3 keys per entry), are the load and spring list's room
// at its capacity.
std::vector<TableShape> model_table_shapes(const ModelLimits& limits);

// A keyed real of the file, and whether the file gave the key at all.
struct GivenReal {
  bool given = false;
  float value = 0.0f;
};

// Values of the input file that no editor shows or changes, held as read so
// that Save writes them back where the engine reads them: a saved file must
// analyse as the retrieved one did. A key absent from the file stays absent.
struct EngineOnlyValues {
  // CONTROL line 1: the solver choice (second count), P=, N= and Z=.
  std::int32_t solver_choice = 0;
  std::int32_t structure_p = 0;
  std::int32_t nodes_per_pile = 0;  // 0: not given (the engine takes 17)
  bool axial_batter_given = false;
  std::int32_t axial_batter = 0;
  // The pile line: Z= (the cap gap, as read), C= and P= (cap base bearing and
  // cap face resistance).
  GivenReal cap_gap;
  std::int32_t cap_bearing = 0;
  std::int32_t cap_lateral = 0;
  // Per soil layer (index k - 1): T= (water elevation, model length units)
  // and the X= and Y= sign switches of user curves.
  struct LayerKeys {
    GivenReal t, x, y;
  };
  std::vector<LayerKeys> layers;
  // The SOIL count line's S= and the lines of the SPT records, as read.
  std::int32_t spt_records = 0;
  std::vector<std::string> spt_lines;
  // The CAP line's G=, M= and R=, as read.
  GivenReal cap_g, cap_m, cap_r;
  // Per load case (index c - 1): the load type code the LRFD combinations
  // give it from the LOAD lines' T= (deck/load_type_codes.h), without the
  // blanks that pad it; empty for a blank code.
  std::vector<std::string> load_type_codes;
  // The values a wall or mast line (by column of PRLD) gives past NUMLC, as
  // typed, and the divisor that took that line into the model's units. The
  // engine refuses them when the file has load combinations (they would be
  // replaced by the combined values) and runs past them without: kept, the
  // saved file does the same.
  struct CaseValuesPast {
    std::int32_t first_case = 0;  // index of the first value kept
    float divisor = 1.0f;
    std::vector<double> values;
  };
  std::array<CaseValuesPast, 2> case_values_past_numlc;
  // The file had a LOAD section: the engine refuses a run without one, even
  // when every load is on the free length (FREELD) and its lines load nothing.
  bool load_section_given = false;
  // The file had a SOIL section: one of no layer keeps IFLEX -5 a run of the
  // piles alone (without a SOIL section the engine takes IFLEX 2 and builds
  // the structure, which then needs loads).
  bool soil_section_given = false;
};

struct PreModel;
// IFLEX -5 over a SOIL section the file gave (or one of layers Save
// writes): the run analyses the piles alone, builds no structure and
// applies no LOAD line (deck::piles_alone).
bool piles_alone(const PreModel& m);

// The whole model.
struct PreModel {
  ModelLimits limits;
  ModelCounts counts;
  ModelControl control;
  ModelTexts texts;
  PrePrintFlags print{};
  PreUnitNumbers units;
  PileGridParameters grid;
  PileControl pile;
  CapProperties cap;
  SoilControl soil;
  UserCurveTables user_curves;
  StructureTypeFlags structure;
  PierParameters pier;
  BearingPositions bearings = BearingPositions(41, 0.0f);
  WallParameters wall;
  MemberProperties members;
  CommentLines comments;
  PileEditCopy pile_edit;
  LastGeneratedLayout last_layout;
  // BearingNodeTable: the node generated at each bearing, 0 where a bearing
  // found no place on the cap beam.
  std::vector<std::int32_t> bearing_nodes;
  // Sections only the engine reads (COMBINATION, FREELD, BOUNDARY), as
  // retrieved: header to ':' line, LF-ended; Save writes them back after LOAD.
  std::vector<std::string> carried_sections;
  EngineOnlyValues engine_only;
  // The values the file gave in full for the model's tables and lone values
  // (a section's are its set's, a load's or spring's its entry's): Save
  // writes each as given while the model still holds the 4 bytes read.
  HeldCells in_full;
  bool model_present = false;
  bool cap_valid = false;
  PropertyValues current;  // CurrentProperties
  PropertySets property_sets;
  ModelArrays arrays;
  // Whether a generation has recorded the place (LMXTRT) of each end, I and
  // J, of extra member k (k x 2, 1 when recorded): an end added in the
  // editor or read from a file has none until the next generation.
  ModelTable<std::uint8_t> extra_end_recorded;
  LoadSpringList load_list;
};

// Extra member k's ends have no recorded place: the next generation records
// them where their nodes stand.
void forget_extra_member_places(PreModel& model, std::int32_t k);

// Sizes every table of the model, and the load and spring list, from its
// limits, all values zero; the list is left empty.
void size_model_tables(PreModel& model);

// The convergence tolerance and iteration limit a new model starts with.
// The engine's test holds each pile node's out-of-balance force below the
// tolerance (kips or kN), and then warns when the node forces summed over
// the group leave the supports carrying a load case's load more than 2 %
// off in a direction (measured against a tenth of the resultant where a
// direction carries less), the tolerance itself allowed. A group's nodes
// number in the hundreds, so the tolerance must be far below the load: at
// the engine's default of 1.0 the models New makes came out up to 57 %
// short of their load in Z, a 5 m retaining wall 2.3 %. 0.0001 of the force
// unit keeps every kind of model New makes, in every units option, within
// that check (a high mast's wind of 0.7 kips, whose overturning gives the
// piles axial forces summing to zero, was 0.028 kips off in Z at 0.01 and
// 0.001). The same number in kips and in kN needs no conversion when the
// units change after New. Each tenfold step of the tolerance costs a few
// iterations more of the soil springs' relaxation (the shipped examples
// need up to 77 at 0.0001), hence 200. A file without T= still runs at 1.0
// and without I= at 20.
inline constexpr float new_model_tolerance = 0.0001f;
inline constexpr std::int32_t new_model_iterations = 200;

// Empties the generated model: no model present, every node coordinate 0.0
// and every degree-of-freedom and element entry 0. With a flag above 0 it
// first sets every parameter that has a default back to it.
void reset_model(PreModel& model, int flag);

// Makes `model` the empty model of a fresh start: every value as the
// start-up reset leaves it, every table zero, no load, no comment, no
// property set. Only what belongs to the program or to the user's choice
// rather than to a model stays: the limits, the unit numbers, the nodes per
// pile and the units code.
void start_fresh_model(PreModel& model);

// A model as the program holds one at start-up, with the limits, unit
// numbers and nodes per pile of `like`.
std::unique_ptr<PreModel> model_at_start(const PreModel& like);

}  // namespace zandor::pre_model
