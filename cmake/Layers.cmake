# The layers of the source tree, lowest first. A folder under src/ includes only headers of its
# own layer and of the layers before it in this list; nothing includes app/. A folder that is not
# listed belongs to the nearest listed folder above it (reports/estimates to reports). Each layer
# is a top-level folder, so the tree shows the layering: ui holds the shared screen utilities on
# core and the platform alone; pickers holds the list and combo fillers and code-picker sources
# bound to the master and price tables; masterscreens and pricescreens hold the maintenance
# screens of those tables, above the subsystems they open.
# The build makes one library per layer that has sources, each linking the one below it, and the
# test command checks every include against this list (cmake/CheckLayers.cmake).
set(KELMORA_PLATFORM_LAYERS
  platform/runtime
  platform/os
  platform/db
  platform/report
  platform/report/preview
  platform/widgets)
set(KELMORA_APP_LAYERS
  core
  ui
  masters
  prices
  pickers
  customers
  templates
  estimates
  reports
  masterscreens
  pricescreens
  billing
  statistics
  admin
  app)
set(KELMORA_LAYERS ${KELMORA_PLATFORM_LAYERS} ${KELMORA_APP_LAYERS})
