def main(n):
    a = {}
    for i in range(1, n + 1):
        a[i] = i
    s = 0
    for k in a:
        s += a[k]
    print(s)


main(@N@)
