def main(n):
    t = ""
    for i in range(1, n + 1):
        t += "alpha,beta," + str(i) + ",delta\n"
    s = 0
    for line in t.splitlines():
        s += int(line.split(",")[2])
    print(s)


main(@N@)
