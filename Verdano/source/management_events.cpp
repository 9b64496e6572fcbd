#include "Verdano/source/management_events.h"

N_application_soil_observation_mode_event::N_application_soil_observation_mode_event() {
  keys = &translator_keys;
  synchronization.reads_V3_keys = true;
  ID = default_event_ID_now();
  set_operation(this, false);
}
