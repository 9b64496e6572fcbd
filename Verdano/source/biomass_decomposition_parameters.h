#pragma once
// The decomposition parameters of a biomatter (manure or other organic
// matter) file, as far as a biomatter application that holds them knows the
// record: it may own one, loaded from its biomatter file, and deletes it
// with itself. The biomatter editor's record derives from it.

class Biomass_decomposition_parameters {
public:
  virtual ~Biomass_decomposition_parameters() = default;
};
