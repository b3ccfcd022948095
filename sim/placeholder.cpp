// Returns 0 without reading or changing any simulator state.
int ardsimPlaceholder() { return 0; }
