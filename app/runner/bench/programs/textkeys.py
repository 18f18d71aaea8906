def main(n):
    a = {}
    for i in range(1, n + 1):
        a["k" + str(i)] = i
    s = 0
    for e in a.values():
        s += e
    print(s)


main(@N@)
