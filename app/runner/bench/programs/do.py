def main(n):
    names = {"s": 0}
    for i in range(1, n + 1):
        names["i"] = i
        exec("s += i", None, names)
    print(names["s"])


main(@N@)
