#pragma once

// Registers the widget library's resource bundle (templates, icons, images, translations)
// under ":/fluentqt/". Needed once from a static library; registering again has no effect.
// Returns 1.
int initFluentResources();
