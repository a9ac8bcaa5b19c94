// Filled in by the headless backend sources.
