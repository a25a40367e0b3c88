// window tests follow
