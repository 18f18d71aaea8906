/*
 * Tests the matrix and vector functions of RyExecArrays, which treat an array as a matrix when its
 * keys are comma-separated indices such as "2,3". Grid builds the operands, the functions hand
 * back a new array, text or number, and ElementText reads single cells of the result. Refused
 * operands leave the out parameter as it was and record a code in the shared error list. Returned
 * references belong to the test, which wraps or releases them.
 */
#include <string>
#include <utility>
#include <vector>

#include "exec/tests/runtime_values.h"
#include "exec/text/arrays.h"

namespace
{

using A = RyExecArrays;

class ExecMatrices : public ExecTest
{
};

// An array of numbers under the given keys.
RyOwned<RyArray> Grid(std::vector<std::pair<const char *, double>> elements)
{
    RyOwned<RyArray> array;
    // The checks here are EXPECT, not ASSERT, because the fatal form returns without a value and
    // cannot be used in a function that returns one.
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    for (const auto &[key, value] : elements)
        EXPECT_TRUE(RyArrayStoreValue(array, true, Key(key), RyValueOf(Real(value).get())));
    return array;
}

std::string Extents(RyArrayRef array)
{
    RyExecContext context;
    RyStringRef text = nullptr;
    A::EvalExtents(context, array, text);
    RyOwned<RyString> held(text);
    // A null text becomes a visible marker, so a failed call cannot be mistaken for the empty text
    // that means no usable extents.
    return text == nullptr ? "<failed>" : Utf8(held);
}

TEST_F(ExecMatrices, Extents)
{
    struct Row
    {
        const char *name;
        std::vector<std::pair<const char *, double>> elements;
        const char *extents;
    };
    // The answer has one line per dimension with its lowest and highest index. Keys "1,2,3" and
    // "0,5,1" span 0 to 1, 2 to 5 and 1 to 3. Keys of differing dimensions or with a part that is
    // not numeric give empty text, not an error.
    const Row rows[] = {
        {"two dimensions", {{"1,1", 0}, {"3,5", 0}}, "1,3\n1,5"},
        {"mixed dimensions", {{"1", 0}, {"2,3", 0}}, ""},
        {"one dimension", {{"4", 0}, {"-2", 0}, {"9", 0}}, "-2,9"},
        {"a key not numeric", {{"1,1", 0}, {"a,2", 0}}, ""},
        {"empty array", {}, ""},
        {"three dimensions", {{"1,2,3", 0}, {"0,5,1", 0}}, "0,1\n2,5\n1,3"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Extents(Grid(row.elements)), row.extents) << row.name;
}

TEST_F(ExecMatrices, IndexKeys)
{
    int32_t *parts;
    uint32_t count;
    bool numeric;
    // Parsing goes on past a bad part: "x" is stored as 0 and clears numeric, and a number too
    // large for 32 bits is held at INT32_MAX. Callers must therefore look at numeric before they
    // trust a 0.
    ASSERT_TRUE(A::ParseIndexKey(Key("3,x,-7,99999999999"), parts, count, numeric));
    ASSERT_EQ(count, 4u);
    EXPECT_FALSE(numeric);
    EXPECT_EQ(parts[0], 3);
    EXPECT_EQ(parts[1], 0);
    EXPECT_EQ(parts[2], -7);
    EXPECT_EQ(parts[3], INT32_MAX);
    // The parser allocates the parts with new[], and the caller frees them.
    delete[] parts;
    ASSERT_TRUE(A::ParseIndexKey(Key(""), parts, count, numeric));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(numeric);
}

TEST_F(ExecMatrices, Multiply)
{
    RyExecContext context;
    // A 2 by 3 matrix times a 3 by 2 one gives four cells. Cell "1,1" is 1*7 + 2*9 + 3*11 = 58,
    // and cell "2,2" is 4*8 + 5*10 + 6*12 = 154.
    RyOwned<RyArray> left =
        Grid({{"1,1", 1}, {"1,2", 2}, {"1,3", 3}, {"2,1", 4}, {"2,2", 5}, {"2,3", 6}});
    RyOwned<RyArray> right =
        Grid({{"1,1", 7}, {"1,2", 8}, {"2,1", 9}, {"2,2", 10}, {"3,1", 11}, {"3,2", 12}});
    RyArrayRef product = nullptr;
    A::EvalMatrixMultiply(context, left, right, product);
    ASSERT_NE(product, nullptr);
    RyOwned<RyArray> held(product);
    EXPECT_EQ(RyArrayGetCount(held), 4u);
    EXPECT_EQ(ElementText(context, held, "1,1"), "58");
    EXPECT_EQ(ElementText(context, held, "1,2"), "64");
    EXPECT_EQ(ElementText(context, held, "2,1"), "139");
    EXPECT_EQ(ElementText(context, held, "2,2"), "154");

    RyArrayRef empty = nullptr;
    // Two empty operands multiply to an empty array and record nothing, whereas a single empty
    // operand is refused in the next test.
    A::EvalMatrixMultiply(context, Grid({}), Grid({}), empty);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(RyArrayIsEmpty(empty));
    RyValueRelease(empty);
    EXPECT_EQ(ExecErrorText(), "");
}

TEST_F(ExecMatrices, MultiplyRefuses)
{
    RyOwned<RyArray> two_by_three =
        Grid({{"1,1", 1}, {"1,2", 2}, {"1,3", 3}, {"2,1", 4}, {"2,2", 5}, {"2,3", 6}});
    RyOwned<RyArray> from_zero = Grid({{"0,0", 1}, {"0,1", 1}, {"1,0", 1}, {"1,1", 1}});
    RyOwned<RyArray> square = Grid({{"1,1", 1}, {"1,2", 1}, {"2,1", 1}, {"2,2", 1}});
    RyOwned<RyString> word = TestString("x");
    RyOwned<RyArray> not_numbers = ArrayOf({{"1,1", RyValueOf(word.get())}});
    // Four keys spanning 4 rows of 1073741825 columns, an area that wraps to 4 in 32 bits.
    RyOwned<RyArray> wrapped = Grid({{"0,0", 1}, {"3,1073741824", 1}, {"1,1", 1}, {"2,2", 1}});
    RyOwned<RyArray> empty = Grid({});
    struct Row
    {
        const char *name;
        // Plain references without ownership, so the arrays declared above must outlive the table.
        RyArrayRef left, right;
    };
    // Two 2 by 3 matrices do not fit because 3 columns meet 2 rows. In the last row the key count
    // equals the wrapped area, so comparing the two in 32 bits would accept it.
    const Row rows[] = {
        {"shapes do not fit", two_by_three, two_by_three},
        {"first indices differ", square, from_zero},
        {"one operand empty", square, empty},
        {"not numbers", not_numbers, not_numbers},
        {"rectangle too large", wrapped, wrapped},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        RyArrayRef product = nullptr;
        A::EvalMatrixMultiply(context, row.left, row.right, product);
        EXPECT_EQ(product, nullptr) << row.name;
        EXPECT_EQ(ExecErrorText(), "305,0,0") << row.name;
    }
}

TEST_F(ExecMatrices, Transpose)
{
    RyExecContext context;
    RyOwned<RyString> word = TestString("word");
    // The values are moved without conversion, so a word can stand in a matrix that is only
    // transposed. Cell "1,2" ends up under "2,1" and the diagonal stays.
    RyOwned<RyArray> matrix = ArrayOf({{"1,1", RyValueOf(word.get())},
                                       {"1,2", RyValueOf(Integer(2).get())},
                                       {"2,1", RyValueOf(Integer(3).get())},
                                       {"2,2", RyValueOf(Integer(4).get())}});
    RyArrayRef transposed = nullptr;
    A::EvalTranspose(context, matrix, transposed);
    ASSERT_NE(transposed, nullptr);
    RyOwned<RyArray> held(transposed);
    EXPECT_EQ(ElementText(context, held, "1,1"), "word");
    EXPECT_EQ(ElementText(context, held, "2,1"), "2");
    EXPECT_EQ(ElementText(context, held, "1,2"), "3");

    // Key "2,1" is absent, so three keys face a rectangle of four cells and the call must refuse.
    RyOwned<RyArray> missing = Grid({{"1,1", 1}, {"1,2", 2}, {"2,2", 3}});
    RyArrayRef none = nullptr;
    A::EvalTranspose(context, missing, none);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ExecErrorText(), "601,0,0");
}

TEST_F(ExecMatrices, DotProduct)
{
    RyExecContext context;
    double sum = -1;
    // The keys of the left side decide: 2*4 + 3*5 = 23, and the extra key "3" on the right is
    // ignored.
    A::EvalVectorDotProduct(context, Grid({{"1", 2}, {"2", 3}}),
                            Grid({{"1", 4}, {"2", 5}, {"3", 100}}), sum);
    EXPECT_EQ(sum, 23);
    A::EvalVectorDotProduct(context, Grid({}), Grid({{"1", 4}}), sum);
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(ExecErrorText(), "");
    sum = -1;
    // Here the left key "2" has no partner on the right, so the call fails and sum keeps its
    // preset -1.
    A::EvalVectorDotProduct(context, Grid({{"1", 2}, {"2", 3}}), Grid({{"1", 4}}), sum);
    EXPECT_EQ(sum, -1);
    EXPECT_EQ(ExecErrorText(), "891,0,0");
}

} // namespace
