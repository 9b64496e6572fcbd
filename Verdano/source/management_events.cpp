/*
 * Makes the sampling event its own operation, declared with the translator keys.
 */
#include "Verdano/source/management_events.h"

N_application_soil_observation_mode_event::N_application_soil_observation_mode_event() {
  keys = &translator_keys;
  synchronization.reads_V3_keys = true;
  set_operation(this, false);
}
