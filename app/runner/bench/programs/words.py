def main(count):
    t = ""
    for _ in range(count):
        t += "abc defg "
    n = 0
    for w in t.split():
        n += len(w)
    print(n)


main(@N@)
