#pragma once
// The sample classes under the names of the phenology generation of the
// library: the same classes as the newest ones.

#include "orvex/statistics/sample.h"
#include "orvex/statistics/sample_dataset.h"

namespace ORVEX {

template <typename Statistic_type = float>
using Statistics_descriptive_data = statistical::Descriptive_data<Statistic_type>;
template <typename Value_type = float, typename Statistic_type = float>
using Statistical_sample = statistical::Sample_abstract<Value_type, Statistic_type>;
template <typename Value_type = float, typename Statistic_type = float>
using Statistical_sample_cumulative = statistical::Sample_cumulative<Value_type, Statistic_type>;
template <typename Value_type = double, typename Statistic_type = float, typename Element_type = float>
using Statistical_sample_with_dataset = statistical::Sample_dataset_clad<Value_type, Statistic_type, Element_type>;

}  // namespace ORVEX
