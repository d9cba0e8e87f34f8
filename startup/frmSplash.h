// The splash window: the start-up window, whose click opens the meter window.
#pragma once

#include "platform/form.h"
#include "platform/global_instances.h"

// The splash window's definition: its settings and picture; it has no controls.
const platform::FormDefinition& frmSplashDefinition();

class frmSplash : public platform::Form {
 public:
  frmSplash();

  void Form_Click() override;
  bool HandlesClick() const override { return true; }

  // The class's implicit global instance.
  static frmSplash& Instance() { return platform::GlobalInstance<frmSplash>(); }
};
