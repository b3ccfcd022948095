// Nothing: the layer check links whole libraries into a shared object around this file.
