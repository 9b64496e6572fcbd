/*
 * Checks how a parameter guards its amount by quality code, how it clears, copies and converts,
 * and how a calculated one refreshes itself on demand. Most tests build an Owner, whose plain
 * variables are bound into its parameter, so that a write through one side can be read back from
 * the other. Where the guard is tested, a lower code wins over a higher one: 0 beats 1 and 4.
 * Calculated stands for parameters that compute their value and may meet themselves in a cycle.
 */
#include "orvex/validate/parameter_cowl_t.h"

#include <gtest/gtest.h>

#include <vector>

using VD::Parameter_cowl_T;
using VD::Parameter_float64;

namespace {

constexpr uint32_t metre = 0x2000;
constexpr uint32_t kilometre = 0x2003;
constexpr uint32_t kilogram = 0x0603;

// A qualified parameter over variables of its owner.
struct Owner {
  // The three variables stand ahead of the parameter because members initialise in declaration
  // order: they hold their starting values before the parameter's constructor receives references
  // to them.
  double amount = 0.0;
  uint32_t units = metre;
  int32_t quality = 130;
  // Copying an Owner would leave the copy's parameter pointing at the amount and units of the
  // source, so the tests build each Owner in place.
  Parameter_cowl_T<double> parameter{true, amount, units, quality};
};

}  // namespace

TEST(Parameter_cowl_T, WorseQualityDoesNotReplaceBetter) {
  Owner owner;
  EXPECT_EQ(owner.parameter.update_qualified(5.0, 0, false), 5.0);
  EXPECT_TRUE(owner.parameter.is_assigned());
  // Code 1 is worse than the held 0, so the call answers the held 5, not the 7 passed in.
  EXPECT_EQ(owner.parameter.update_qualified(7.0, 1, false), 5.0);
  EXPECT_EQ(owner.amount, 5.0);
  EXPECT_EQ(owner.quality, 0);
  EXPECT_EQ(owner.parameter.update_qualified(8.0, 0, false), 8.0);  // equal quality replaces
  EXPECT_EQ(owner.parameter.update_qualified(9.0, 1, true), 9.0);   // forced
  EXPECT_EQ(owner.amount, 9.0);
  EXPECT_EQ(owner.quality, 1);
  // The forced write left code 1 in place, so this 0 wins without an override. The call also goes
  // through the overload that takes a Quality object.
  EXPECT_EQ(owner.parameter.update_qualified(3.0, ORVEX::Quality_clad(0), false), 3.0);  // better replaces
  EXPECT_EQ(owner.quality, 0);
}

TEST(Parameter_cowl_T, UnassignedParameterTakesAnyQuality) {
  Owner owner;
  // Writes the variable directly, which leaves the assigned flag clear. The guard only compares
  // codes once a value was assigned, so even 191 replaces this 0.
  owner.quality = 0;
  EXPECT_FALSE(owner.parameter.is_assigned());
  EXPECT_EQ(owner.parameter.update_qualified(4.0, 191, false), 4.0);
  EXPECT_EQ(owner.quality, 191);
  EXPECT_TRUE(owner.parameter.is_assigned());

  Owner other;
  other.parameter.set_qualified(6.0, 1);  // does not assign
  EXPECT_FALSE(other.parameter.is_assigned());
  // Code 4 is worse than the held 1 but is taken, because set_qualified left the parameter
  // unassigned.
  EXPECT_EQ(other.parameter.update_qualified(2.0, 4, false), 2.0);
  // Improves the held code from 4 to 0 and keeps the amount 2, so the next offer with code 4 is
  // refused and 2 is answered.
  other.parameter.set_quality_code(0);
  EXPECT_TRUE(other.parameter.is_assigned());
  EXPECT_EQ(other.parameter.update_qualified(1.0, 4, false), 2.0);
}

TEST(Parameter_cowl_T, InvalidateClearsAmountsThatBecomeInvalid) {
  Owner estimated;
  // An unforced invalidate turns code 4 into 128 and clears the amount, while code 2 below
  // withstands it and keeps 3.5 until the call is forced.
  estimated.parameter.set_qualified(3.5, 4);
  EXPECT_EQ(estimated.parameter.invalidate(false), 128);
  EXPECT_EQ(estimated.amount, 0.0);
  Owner interpolated;
  interpolated.parameter.set_qualified(3.5, 2);
  EXPECT_EQ(interpolated.parameter.invalidate(false), 2);
  EXPECT_EQ(interpolated.amount, 3.5);
  EXPECT_EQ(interpolated.parameter.invalidate(true), 128);
  EXPECT_EQ(interpolated.amount, 0.0);
}

TEST(Parameter_cowl_T, SetUnknownSetFromAndClamp) {
  Owner owner;
  owner.parameter.set_qualified(2.0, 0);
  owner.parameter.set_unknown();
  EXPECT_EQ(owner.amount, 0.0);
  EXPECT_EQ(owner.quality, 191);
  EXPECT_TRUE(owner.parameter.is_unknown());

  Owner source;
  source.parameter.set_qualified(1.7, 2);
  owner.parameter.set_from(source.parameter);
  EXPECT_EQ(owner.amount, 1.7);
  EXPECT_EQ(owner.quality, 2);
  EXPECT_TRUE(owner.parameter.is_assigned());
  // get_amount answers 0 while suppressed is set, so the flag must be clear for the 1.7 below to
  // come through.
  EXPECT_FALSE(owner.parameter.is_suppressed());
  EXPECT_EQ(owner.parameter.get_amount(), 1.7);

  EXPECT_EQ(owner.parameter.clamp_amount(0, 1), 1.0);
  // Set behind the parameter's back: clamp_amount has to work on the bound variable, not on a
  // value remembered from the call before.
  owner.amount = -0.2;
  EXPECT_EQ(owner.parameter.clamp_amount(0, 1), 0.0);
  owner.amount = 0.4;
  EXPECT_EQ(owner.parameter.clamp_amount(0, 1), 0.4);
}

TEST(Property_cowl, AmountArithmeticAndZeroTest) {
  Owner owner;
  physics::Property_interface &property = owner.parameter;
  struct Case {
    double amount;
    bool zero;
  };
  // The zero test takes magnitudes up to 0.000001, so 0.0000005 passes with either sign and
  // 0.000002 fails with either sign.
  for (const Case &c :
       std::vector<Case>{{0.0, true}, {0.0000005, true}, {-0.0000005, true}, {0.000002, false}, {-0.000002, false}}) {
    owner.amount = c.amount;
    EXPECT_EQ(property.is_zero(), c.zero) << c.amount;
  }
  // The amount runs 2, 2.5, 1.5, 3. These values are exact in binary, so plain equality is enough.
  property.set_amount(2.0);
  EXPECT_EQ(property.increment_by(0.5), 2.5);
  EXPECT_EQ(property.decrement_by(1.0), 1.5);
  EXPECT_EQ(property.scale_by(2.0), 3.0);
  EXPECT_TRUE(property.is_extensive());
  EXPECT_FALSE(property.is_intensive());
  // The reference leads straight to the owner's variable, so this write passes through none of the
  // setters.
  property.ref_amount() = 4.0;
  EXPECT_EQ(owner.amount, 4.0);
  EXPECT_TRUE(property.clear());
  EXPECT_EQ(owner.amount, 0.0);
}

TEST(Property_cowl, ConvertsUnitsThroughTheConvertor) {
  Owner owner;
  physics::Property_interface &property = owner.parameter;
  owner.amount = 1.5;
  EXPECT_EQ(property.get_in_units(metre), 1.5);
  EXPECT_FLOAT_EQ(static_cast<float>(property.get_in_units(kilometre)), 0.0015f);  // converted in float32
  // The given units are kilometres and the property's own are metres, so 2 is stored as 2000 and
  // the units stay metres.
  EXPECT_TRUE(property.set_in_units(2.0, kilometre));
  EXPECT_EQ(owner.amount, 2000.0);
  EXPECT_TRUE(property.set_in_units(3.0, metre));
  EXPECT_EQ(owner.amount, 3.0);
  // A conversion that cannot be made keeps the amount.
  EXPECT_FALSE(property.set_in_units(5.0, kilogram));
  EXPECT_EQ(owner.amount, 3.0);

  ORVEX::Units_clad holder(0);
  EXPECT_EQ(property.get_with_units(holder), 3.0);
  EXPECT_EQ(holder.get(), metre);
  // Unlike set_in_units, this relabels without converting: 6 stays 6 while the units change to
  // kilometres.
  EXPECT_EQ(owner.parameter.set_with_units(6.0, kilometre), 6.0);
  EXPECT_EQ(owner.units, kilometre);
  EXPECT_EQ(property.get_units(), static_cast<int32_t>(kilometre));
}

#ifndef NDEBUG
// Built only without NDEBUG, since the stop comes from an assert. The pattern matches the asserted
// expression, which the failure text quotes.
TEST(Property_cowl, ScalingAnIntensivePropertyStops) {
  double amount = 1.0;
  uint32_t units = metre;
  physics::Property_cowl<double> property(false, amount, units);
  EXPECT_TRUE(property.is_intensive());
  EXPECT_DEATH(property.scale_by(2.0), "extensive");
}
#endif

TEST(Parameter_float64, HoldsItsOwnAmountUnitsAndQuality) {
  Parameter_float64 parameter(true, 0.0, metre, 130);
  EXPECT_EQ(parameter.get_code(), 130);
  EXPECT_FALSE(parameter.is_valid());
  EXPECT_EQ(parameter.update_qualified(2.5, 1, false), 2.5);
  EXPECT_EQ(parameter.get(), 2.5);
  EXPECT_EQ(parameter.get_amount(), 2.5);
  // set changes the amount alone; the code stays at the 1 given before, as the check on the source
  // further down confirms.
  EXPECT_EQ(parameter.set(3.0), 3.0);
  EXPECT_EQ(parameter.read_amount(), 3.0);
  EXPECT_EQ(parameter.get_units(), static_cast<int32_t>(metre));
  EXPECT_EQ(&parameter.ref_quality(), static_cast<ORVEX::Quality *>(&parameter));

  Parameter_float64 copy(parameter);
  copy.update_qualified(9.0, 0, false);
  EXPECT_EQ(copy.get(), 9.0);
  EXPECT_EQ(copy.get_code(), 0);
  EXPECT_EQ(parameter.get(), 3.0);
  EXPECT_EQ(parameter.get_code(), 1);
  EXPECT_TRUE(copy.is_assigned());

  parameter = copy;
  parameter.set_code(4);
  parameter.set(1.0);
  EXPECT_EQ(copy.get_code(), 0);
  EXPECT_EQ(copy.get(), 9.0);
  EXPECT_EQ(parameter.get_amount(), 1.0);

  // The fast code access of a copy and of an assigned parameter is their own.
  ORVEX::Quality &copy_quality = copy.ref_quality();
  // The write must land in the copy's own code variable. Had the copy kept the source's binding,
  // parameter would now read 5 instead of 4.
  copy_quality.set_code_fast(5);
  EXPECT_EQ(copy.get_code(), 5);
  EXPECT_EQ(parameter.get_code(), 4);
  parameter.ref_quality().set_code_fast(6);
  EXPECT_EQ(parameter.get_code(), 6);
  EXPECT_EQ(copy_quality.get_code_fast(), 5);
}

namespace {

// A calculated parameter: its update sets a value and counts the calls; it
// reads itself while updating, as a cycle of calculators would.
class Calculated : public Parameter_float64 {
public:
  // Code 191 is not valid, so the first get_value_updating has a reason to run update.
  Calculated() : Parameter_float64(false, 0.0, metre, 191) {}
  int updates = 0;
  // A start value that differs from the expected 0, so a read that never took place would fail the
  // test.
  double read_while_updating = -1.0;
  int32_t update() override {
    ++updates;
    // Has to be set before the nested read. The quality is still not valid at this point, so
    // without the flag get_value_updating would call update again without end.
    suppressed = true;
    read_while_updating = get_value_updating();
    suppressed = false;
    // Code 1 makes the parameter valid, which is what keeps the next get_value_updating from
    // running update a second time.
    return set_quality_code(1).get_code();
  }
};

}  // namespace

TEST(Parameter_cowl_T, GetValueUpdatingUpdatesOnlyWhatIsNotValid) {
  Calculated parameter;
  // Stores the amount without touching the quality, so the parameter holds 4 and still counts as
  // not valid.
  parameter.store_amount(4.0);
  EXPECT_EQ(parameter.get_value_updating(), 4.0);
  EXPECT_EQ(parameter.updates, 1);
  EXPECT_EQ(parameter.read_while_updating, 0.0);  // a cycle reads 0
  EXPECT_EQ(parameter.get_value_updating(), 4.0);
  EXPECT_EQ(parameter.updates, 1);  // valid now
}

TEST(Parameter_cowl_T, ForgetStartsOverWithNothingHeld) {
  Owner owner;
  owner.parameter.update_qualified(5.0, 0, false);
  owner.parameter.forget();
  EXPECT_FALSE(owner.parameter.is_assigned());
  EXPECT_EQ(owner.amount, 0.0);
  EXPECT_EQ(owner.quality, 191);
  // Any quality is taken again, even a worse one than held before.
  EXPECT_EQ(owner.parameter.update_qualified(7.0, 4, false), 7.0);
  EXPECT_EQ(owner.quality, 4);
}
