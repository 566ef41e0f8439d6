// keeps the library non-empty while the layer is being written
