#pragma once
// The crop's canopy as daily leaf cohorts ("portions"): each day's growth adds
// a portion whose green area follows from its biomass through the specific
// leaf area and the stem/leaf partition; portions age in thermal time and
// senesce after the leaf area duration; clipping takes biomass from the newest
// or the oldest portions while a reserve of green area can be protected. A
// pending portion holds the first (or regrowth) leaf area apart from both
// accumulations until it is committed; a portion is held in exactly one place.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "orvex/container/bidirectional_list.h"
#include "programs/Tollimer/engine/crop/crop_biomass.h"
#include "programs/Tollimer/engine/crop/crop_thermal_time.h"
#include "programs/Tollimer/engine/crop_parameters.h"

namespace Tollimer {

// What receives senesced biomass that falls from the plant (a residue model).
class Residue_receiver {
public:
  virtual ~Residue_receiver() = default;
  // `position` 1: standing (lingering), 2: on the surface.
  virtual void add_residue(int32_t position, double biomass, const Crop_parameters::Residue &decomposition) = 0;
};

// Which accumulations an operation covers.
namespace canopy_which {
constexpr uint32_t current = 1;  // with the pending portion
constexpr uint32_t previous = 2;
constexpr uint32_t both = 3;
}  // namespace canopy_which

class Canopy_growth_interface {
public:
  virtual ~Canopy_growth_interface() = default;
  virtual bool initialize() = 0;
  virtual void invalidate_totals() = 0;
  virtual bool update() = 0;
  virtual void detach_senesced() = 0;
  virtual bool restart() = 0;
  virtual void emerge(double biomass, double GAI, bool adjust) = 0;
  virtual bool end_day() = 0;
  virtual void transfer_to_previous(bool clear_partition) = 0;
  virtual void reset_peak() = 0;
  virtual void senesce_fraction(double fraction) = 0;
  virtual void commit_pending() = 0;
  virtual double remove_biomass(double amount, double reserve_GAI, bool newest_first, Biomass_receiver &receiver) = 0;
  virtual double remove_all_biomass(Biomass_receiver &receiver) = 0;
  virtual double get_biomass(uint32_t which) const = 0;
  virtual double get_interception_total() const = 0;
  virtual double get_interception_green() const = 0;
  virtual double interception_fraction(double LAI, bool for_PAR, bool adjust) const = 0;
  virtual double get_green_area_relative_to_peak() const = 0;
  virtual double get_ET_crop_coefficient() const = 0;
  virtual double limit_by_relative_LAI(double value, double floor, double exponent) const = 0;
  virtual double get_GAI(uint32_t which) const = 0;
  virtual double get_LAI(bool recompute) const = 0;
  virtual bool age_portions(double thermal_time, double water_stress) = 0;
  virtual bool grow(bool make_leaf_area, double biomass, double partition_biomass, double age) = 0;
  virtual double update_LAI_for_maturity(double thermal_time) = 0;
  virtual void set_residue_receiver(Residue_receiver *receiver) = 0;
};

// What every canopy of cohorts shares: the parameters (not owned), the crop's
// thermal time (not owned) and the residue receiver (not owned, may be null).
class Canopy_growth_common : public Canopy_growth_interface {
public:
  class Canopy_accumulation : public ORVEX::Bidirectional_list {
  public:
    class Portion : public ORVEX::Item {
    public:
      Portion(double initial_biomass, double current_biomass)
          : initial_biomass(initial_biomass), current_biomass(current_biomass) {}
      const char *label_string(std::string &buffer) const override { return buffer.c_str(); }
      int32_t compare(const Item &) const override { return 0; }
      virtual bool is_valid() const { return std::abs(initial_biomass) >= 1e-8; }
      virtual bool is_senesced() const = 0;
      virtual double get_green_area() const = 0;
      virtual double get_initial_biomass() const { return initial_biomass; }
      virtual double get_current_biomass() const { return current_biomass; }
      virtual void senesce() = 0;
      virtual double remove_biomass(double amount) { return current_biomass -= amount; }
      virtual double remove_green_area(double amount) = 0;
      // Returns the current biomass and sets every value to 0.
      virtual double clear();
      virtual void clear_partition_biomass() {}
      virtual double get_age() const { return 0; }
      virtual double get_area_including_senesced() const { return get_green_area(); }
      virtual double get_partition_biomass() const { return 0; }

      double initial_biomass;
      double current_biomass;
      int32_t days_since_senescence = 0;
    };

    // `fate` is the crop's senesced_biomass_fate.
    Canopy_accumulation(bool sheds_immediately, uint8_t fate, uint32_t linger_days)
        : ORVEX::Bidirectional_list(false, true),
          sheds_immediately(sheds_immediately),
          senesced_biomass_fate(fate),
          linger_days(linger_days) {}

    virtual void invalidate_totals() {}
    virtual bool update_totals() { return true; }
    // Counts the days of senesced portions and drops those whose fate says so
    // into the detached biomass.
    virtual void process_senesced();
    virtual bool has_totals() const { return false; }
    // Removes `amount` from the portions (newest or oldest first), protecting
    // those whose loss would leave less green area `green_area` than the
    // reserve; returns what was removed.
    virtual double remove_biomass(double green_area, double amount, double reserve_GAI, bool newest_first);
    virtual double get_initial_biomass() const = 0;
    virtual double get_current_biomass() const = 0;
    virtual double get_green_area() const = 0;
    // Takes the detached biomass out.
    double take_detached();

    bool sheds_immediately;
    uint8_t senesced_biomass_fate;
    double detached_biomass = 0;
    uint32_t linger_days;
  };

  Canopy_growth_common(const Crop_parameters &parameters, const Crop_thermal_time_interface_immutable &thermal_time)
      : parameters(parameters), thermal_time(thermal_time) {}

  void set_residue_receiver(Residue_receiver *receiver) override { residue_receiver = receiver; }
  void invalidate_totals() override;
  void detach_senesced() override;
  void transfer_to_previous(bool clear_partition) override;
  void senesce_fraction(double fraction) override;
  double remove_all_biomass(Biomass_receiver &receiver) override;
  double get_biomass(uint32_t which) const override;
  double get_initial_biomass(uint32_t which) const;
  double get_green_area(uint32_t which) const;
  double get_green_biomass(bool current, bool previous) const;
  bool has_totals() const;

  virtual Canopy_accumulation &get_current_accumulation() = 0;
  virtual Canopy_accumulation &get_previous_accumulation() = 0;
  virtual const Canopy_accumulation &get_current_accumulation() const = 0;
  virtual const Canopy_accumulation &get_previous_accumulation() const = 0;
  virtual const Canopy_accumulation::Portion *get_pending_portion() const = 0;

protected:
  const Crop_parameters &parameters;
  const Crop_thermal_time_interface_immutable &thermal_time;  // kept for derived canopies
  Residue_receiver *residue_receiver = nullptr;
};

class Canopy_growth_leaf_area_index_based : public Canopy_growth_common {
public:
  class Canopy_accumulation : public Canopy_growth_common::Canopy_accumulation {
  public:
    class Portion : public Canopy_growth_common::Canopy_accumulation::Portion {
    public:
      Portion(double biomass, double age, double green_area, double senesced_area, double partition_biomass)
          : Canopy_growth_common::Canopy_accumulation::Portion(biomass, biomass),
            age(age),
            green_area(green_area),
            senesced_area(senesced_area),
            partition_biomass(partition_biomass) {}
      // By age: equal within 1e-7, else 1 when the other is not older.
      int32_t compare(const Item &other) const override;
      bool is_senesced() const override { return senesced_area > 1e-6; }
      double get_green_area() const override { return green_area; }
      void senesce() override;
      double remove_green_area(double amount) override { return green_area -= amount; }
      double clear() override;
      void clear_partition_biomass() override { partition_biomass = 0; }
      double get_age() const override { return age; }
      double get_area_including_senesced() const override { return green_area + senesced_area; }
      double get_partition_biomass() const override { return partition_biomass; }
      // Adds another portion's biomass and areas.
      void add(const Portion &other);

      double age;
      double green_area;
      double senesced_area;
      double partition_biomass;
    };

    using Canopy_growth_common::Canopy_accumulation::Canopy_accumulation;
    void invalidate_totals() override { totals.reset(); }
    bool update_totals() override;
    bool has_totals() const override { return totals != nullptr; }
    double get_initial_biomass() const override { return get_totals().initial_biomass; }
    double get_current_biomass() const override { return get_totals().current_biomass; }
    double get_green_area() const override { return get_totals().green_area; }
    // The sums over the portions, rebuilt when missing (a cache).
    const Portion &get_totals() const;
    double get_senesced_area() const { return get_totals().senesced_area; }
    double get_partition_biomass() const { return get_totals().partition_biomass; }

  private:
    mutable std::unique_ptr<Portion> totals;
  };
  using Portion = Canopy_accumulation::Portion;

  // `peak_leaf_area` is the crop's value that receives the peak (not owned).
  // The phenology is the crop's own copy of its thresholds.
  Canopy_growth_leaf_area_index_based(const Crop_parameters &parameters, const Crop_parameters::Phenology &phenology,
                                      const Crop_thermal_time_interface_immutable &thermal_time,
                                      Residue_receiver *residue_receiver, double *peak_leaf_area, bool leaf_regrowth);
  ~Canopy_growth_leaf_area_index_based() override;

  bool initialize() override { return true; }
  bool update() override;
  bool restart() override;
  void emerge(double biomass, double GAI, bool adjust) override;
  bool end_day() override { return true; }
  void set_initial_portion(double GAI, double biomass);
  void reset_peak() override;
  void commit_pending() override;
  double remove_biomass(double amount, double reserve_GAI, bool newest_first, Biomass_receiver &receiver) override;
  double get_relative_green_area(bool for_annuals) const;
  double get_interception_total() const override { return interception_total; }
  const double &ref_interception_total() const { return interception_total; }
  double get_interception_green() const override { return interception_green; }
  double interception_fraction(double LAI, bool for_PAR, bool adjust) const override;
  double get_green_area_relative_to_peak() const override;
  double get_ET_crop_coefficient() const override;
  double limit_by_relative_LAI(double value, double floor, double exponent) const override;
  double get_GAI(uint32_t which) const override;
  double get_LAI_including_senesced() const;
  double get_LAI(bool recompute) const override;
  bool age_portions(double thermal_time, double water_stress) override;
  bool grow(bool make_leaf_area, double biomass, double partition_biomass, double age) override;
  double update_LAI_for_maturity(double thermal_time) override;
  void merge_into_pending(const Portion &portion);
  const Portion *get_pending_portion() const override { return pending.get(); }
  double get_regrowth_GAI() const { return LAI_parameters.regrowth_GAI; }
  double get_peak_GAI() const { return peak_GAI; }
  double get_relative_LAI() const;
  void update_interception();

  Canopy_accumulation &get_current_accumulation() override { return current; }
  Canopy_accumulation &get_previous_accumulation() override { return previous; }
  const Canopy_accumulation &get_current_accumulation() const override { return current; }
  const Canopy_accumulation &get_previous_accumulation() const override { return previous; }

private:
  // Places a new portion: as (or into) the pending portion with `as_pending`,
  // else into the pending portion while it is short of the regrowth area, else
  // at the tail of the current accumulation. False for an invalid portion.
  bool place(std::unique_ptr<Portion> portion, bool as_pending);
  bool ages_and_declines() const { return parameters.has_senescence(); }

  const Crop_parameters::Canopy_growth_LAI_based &LAI_parameters;
  const Crop_parameters::Phenology &phenology;
  Canopy_accumulation current;   // sheds-immediately off
  Canopy_accumulation previous;  // sheds-immediately on
  bool senesced_today = false;
  int32_t partition_reset_count = 0;
  bool leaf_regrowth;
  double peak_GAI = 0;
  double *peak_leaf_area;  // not owned, may be null
  double total_LAI = 1e-5;
  std::unique_ptr<Portion> pending;
  double interception_total = 0;
  double interception_green = 0;
};

}  // namespace Tollimer
