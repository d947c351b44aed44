// JsonClassHelper.cs compiled with mcs against Newtonsoft.Json and run under mono: one C#
// program runs every case of the table below and prints one line per case, which the test
// compares with the expected result under the culture it ran in.
#include "tests/support/Mono.h"
#include "tests/support/TempDir.h"
#include "tests/support/Toolchain.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::CSharpBuild;
using testsupport::CSharpSource;
using testsupport::MonoToolchain;
using testsupport::TempDir;

const std::string kHelperSource = AOT_SOURCE_DIR "/Plugins/ProtocolTools/VantrelLib/JsonClassHelper.cs";

// A result is "<static type> = <runtime description>" or "error <exception class>".
// Helpers of the C# program: V(json) is the token of member "v" of {"v": json} (what a reader
// is given for a present member), O(json) parses an object, A(json) an array; Same(t, read)
// tells whether read(t) gave t itself. Big stands for an integer beyond 64 bits.
struct ReaderCase {
    const char* name;
    const char* expression;
    const char* expected;                  // under en-US
    const char* expectedGerman = nullptr;  // under de-DE, when it differs
};

#define BIG "12345678901234567890123"
#define DATE R"("\"2020-01-02T03:04:05Z\"")"

const std::vector<ReaderCase> kCases = {
    // Fetching a member.
    {"member of no object", R"(H.GetJToken<JValue>(null, "a"))", "error NullReferenceException"},
    {"absent member", R"(H.GetJToken<JValue>(O("{\"a\":1}"), "b"))", "JValue = none"},
    {"member name in other letter case", R"(H.GetJToken<JValue>(O("{\"name\":1}"), "Name"))", "JValue = none"},
    {"null member", R"(H.GetJToken<JValue>(O("{\"a\":null}"), "a"))", "JValue = none"},
    {"undefined member", R"(H.GetJToken<JValue>(O("{\"a\":undefined}"), "a"))", "JValue = none"},
    {"value member", R"(H.GetJToken<JValue>(O("{\"a\":1}"), "a"))", "JValue = JValue 1"},
    {"member as any token", R"(H.GetJToken<JToken>(O("{\"a\":[1]}"), "a"))", "JToken = JArray [1]"},
    {"value member as object", R"(H.GetJToken<JObject>(O("{\"a\":1}"), "a"))", "error InvalidCastException"},
    {"object member as array", R"(H.GetJToken<JArray>(O("{\"a\":{}}"), "a"))", "error InvalidCastException"},

    // ReadString.
    {"ReadString absent", R"(H.ReadString(H.GetJToken<JValue>(O("{}"), "s")))", "string = none"},
    {"ReadString no token", "H.ReadString(null)", "string = none"},
    {"ReadString null", R"(H.ReadString(V("null")))", "string = none"},
    {"ReadString undefined", R"(H.ReadString(V("undefined")))", "string = none"},
    {"ReadString text", R"(H.ReadString(V("\"abc\"")))", R"(string = string "abc")"},
    {"ReadString empty text", R"(H.ReadString(V("\"\"")))", R"(string = string "")"},
    {"ReadString number", R"(H.ReadString(V("12")))", "error InvalidCastException"},
    {"ReadString date text", "H.ReadString(V(" DATE "))", "error InvalidCastException"},
    {"ReadString boolean", R"(H.ReadString(V("true")))", "error InvalidCastException"},
    {"ReadString array", R"(H.ReadString(V("[\"a\"]")))", "error InvalidCastException"},
    {"ReadString object", R"(H.ReadString(V("{}")))", "error InvalidCastException"},
    {"ReadString bytes", R"(H.ReadString(new JValue(new byte[] { 1 })))", "error InvalidCastException"},

    // ReadBoolean and ReadNullableBoolean.
    {"ReadBoolean no token", "H.ReadBoolean(null)", "error JsonSerializationException"},
    {"ReadBoolean null", R"(H.ReadBoolean(V("null")))", "error JsonSerializationException"},
    {"ReadBoolean undefined", R"(H.ReadBoolean(V("undefined")))", "error JsonSerializationException"},
    {"ReadBoolean true", R"(H.ReadBoolean(V("true")))", "bool = bool true"},
    {"ReadBoolean text TRUE with blanks", R"(H.ReadBoolean(V("\" TRUE \"")))", "bool = bool true"},
    {"ReadBoolean text False", R"(H.ReadBoolean(V("\"False\"")))", "bool = bool false"},
    {"ReadBoolean text yes", R"(H.ReadBoolean(V("\"yes\"")))", "error FormatException"},
    {"ReadBoolean 0", R"(H.ReadBoolean(V("0")))", "bool = bool false"},
    {"ReadBoolean 5", R"(H.ReadBoolean(V("5")))", "bool = bool true"},
    {"ReadBoolean 0.0", R"(H.ReadBoolean(V("0.0")))", "bool = bool false"},
    {"ReadBoolean 2.5", R"(H.ReadBoolean(V("2.5")))", "bool = bool true"},
    {"ReadBoolean date", "H.ReadBoolean(V(" DATE "))", "error InvalidCastException"},
    {"ReadBoolean big integer", R"(H.ReadBoolean(V(")" BIG R"(")))", "error InvalidCastException"},
    {"ReadBoolean array", R"(H.ReadBoolean(V("[true]")))", "error InvalidCastException"},
    {"ReadNullableBoolean null", R"(H.ReadNullableBoolean(V("null")))", "bool? = none"},
    {"ReadNullableBoolean absent", R"(H.ReadNullableBoolean(H.GetJToken<JValue>(O("{}"), "b")))", "bool? = none"},
    {"ReadNullableBoolean true", R"(H.ReadNullableBoolean(V("true")))", "bool? = bool true"},
    {"ReadNullableBoolean text yes", R"(H.ReadNullableBoolean(V("\"yes\"")))", "error FormatException"},

    // ReadInteger and ReadNullableInteger: JSON integers only.
    {"ReadInteger no token", "H.ReadInteger(null)", "error JsonSerializationException"},
    {"ReadInteger absent", R"(H.ReadInteger(H.GetJToken<JValue>(O("{}"), "i")))", "error JsonSerializationException"},
    {"ReadInteger null", R"(H.ReadInteger(V("null")))", "error JsonSerializationException"},
    {"ReadInteger undefined", R"(H.ReadInteger(V("undefined")))", "error JsonSerializationException"},
    {"ReadInteger 42", R"(H.ReadInteger(V("42")))", "int = int 42"},
    {"ReadInteger largest", R"(H.ReadInteger(V("2147483647")))", "int = int 2147483647"},
    {"ReadInteger smallest", R"(H.ReadInteger(V("-2147483648")))", "int = int -2147483648"},
    {"ReadInteger one above largest", R"(H.ReadInteger(V("2147483648")))", "error OverflowException"},
    {"ReadInteger one below smallest", R"(H.ReadInteger(V("-2147483649")))", "error OverflowException"},
    {"ReadInteger 1.0", R"(H.ReadInteger(V("1.0")))", "error InvalidCastException"},
    {"ReadInteger text 1", R"(H.ReadInteger(V("\"1\"")))", "error InvalidCastException"},
    {"ReadInteger true", R"(H.ReadInteger(V("true")))", "error InvalidCastException"},
    {"ReadInteger date", "H.ReadInteger(V(" DATE "))", "error InvalidCastException"},
    {"ReadInteger big integer", R"(H.ReadInteger(V(")" BIG R"(")))", "error InvalidCastException"},
    {"ReadInteger object", R"(H.ReadInteger(V("{}")))", "error InvalidCastException"},
    {"ReadNullableInteger null", R"(H.ReadNullableInteger(V("null")))", "int? = none"},
    {"ReadNullableInteger 7", R"(H.ReadNullableInteger(V("7")))", "int? = int 7"},
    {"ReadNullableInteger one above largest", R"(H.ReadNullableInteger(V("2147483648")))", "error OverflowException"},
    {"ReadNullableInteger 1.0", R"(H.ReadNullableInteger(V("1.0")))", "error InvalidCastException"},

    // ReadLong and ReadNullableLong.
    {"ReadLong null", R"(H.ReadLong(V("null")))", "error JsonSerializationException"},
    {"ReadLong absent", R"(H.ReadLong(H.GetJToken<JValue>(O("{}"), "l")))", "error JsonSerializationException"},
    {"ReadLong one above largest int", R"(H.ReadLong(V("2147483648")))", "long = long 2147483648"},
    {"ReadLong largest", R"(H.ReadLong(V("9223372036854775807")))", "long = long 9223372036854775807"},
    {"ReadLong 1.0", R"(H.ReadLong(V("1.0")))", "long = long 1"},
    {"ReadLong text 1", R"(H.ReadLong(V("\"1\"")))", "long = long 1"},
    {"ReadLong true", R"(H.ReadLong(V("true")))", "long = long 1"},
    {"ReadLong false", R"(H.ReadLong(V("false")))", "long = long 0"},
    {"ReadLong 2.5 to even", R"(H.ReadLong(V("2.5")))", "long = long 2"},
    {"ReadLong 3.5 to even", R"(H.ReadLong(V("3.5")))", "long = long 4"},
    {"ReadLong -2.5 to even", R"(H.ReadLong(V("-2.5")))", "long = long -2"},
    {"ReadLong 1e19", R"(H.ReadLong(V("1e19")))", "error OverflowException"},
    {"ReadLong signed text with blanks", R"(H.ReadLong(V("\" -12 \"")))", "long = long -12"},
    {"ReadLong text 1.5", R"(H.ReadLong(V("\"1.5\"")))", "error FormatException"},
    {"ReadLong text abc", R"(H.ReadLong(V("\"abc\"")))", "error FormatException"},
    {"ReadLong text beyond 64 bits", R"(H.ReadLong(V("\"99999999999999999999\"")))", "error OverflowException"},
    {"ReadLong date", "H.ReadLong(V(" DATE "))", "error InvalidCastException"},
    {"ReadLong big integer", R"(H.ReadLong(V(")" BIG R"(")))", "error InvalidCastException"},
    {"ReadLong bytes", R"(H.ReadLong(new JValue(new byte[] { 1 })))", "error InvalidCastException"},
    {"ReadLong array", R"(H.ReadLong(V("[1]")))", "error InvalidCastException"},
    {"ReadNullableLong null", R"(H.ReadNullableLong(V("null")))", "long? = none"},
    {"ReadNullableLong text 7", R"(H.ReadNullableLong(V("\"7\"")))", "long? = long 7"},
    {"ReadNullableLong text x", R"(H.ReadNullableLong(V("\"x\"")))", "error FormatException"},

    // ReadFloat and ReadNullableFloat: text is read in the current culture.
    {"ReadFloat null", R"(H.ReadFloat(V("null")))", "error JsonSerializationException"},
    {"ReadFloat undefined", R"(H.ReadFloat(V("undefined")))", "error JsonSerializationException"},
    {"ReadFloat 1", R"(H.ReadFloat(V("1")))", "double = double 1"},
    {"ReadFloat 1.0", R"(H.ReadFloat(V("1.0")))", "double = double 1"},
    {"ReadFloat text 1", R"(H.ReadFloat(V("\"1\"")))", "double = double 1"},
    {"ReadFloat true", R"(H.ReadFloat(V("true")))", "double = double 1"},
    {"ReadFloat 2.5", R"(H.ReadFloat(V("2.5")))", "double = double 2.5"},
    {"ReadFloat text 1.5", R"(H.ReadFloat(V("\"1.5\"")))", "double = double 1.5", "double = double 15"},
    {"ReadFloat text 1,5", R"(H.ReadFloat(V("\"1,5\"")))", "double = double 15", "double = double 1.5"},
    {"ReadFloat text abc", R"(H.ReadFloat(V("\"abc\"")))", "error FormatException"},
    {"ReadFloat date", "H.ReadFloat(V(" DATE "))", "error InvalidCastException"},
    {"ReadFloat big integer", R"(H.ReadFloat(V(")" BIG R"(")))", "error InvalidCastException"},
    {"ReadFloat object", R"(H.ReadFloat(V("{}")))", "error InvalidCastException"},
    {"ReadNullableFloat null", R"(H.ReadNullableFloat(V("null")))", "double? = none"},
    {"ReadNullableFloat text 2.25", R"(H.ReadNullableFloat(V("\"2.25\"")))", "double? = double 2.25",
     "double? = double 225"},

    // ReadDate and ReadNullableDate.
    {"ReadDate null", R"(H.ReadDate(V("null")))", "error JsonSerializationException"},
    {"ReadDate date", "H.ReadDate(V(" DATE "))", "DateTime = date 2020-01-02T03:04:05 Utc"},
    {"ReadDate text 1/2/2020", R"(H.ReadDate(V("\"1/2/2020\"")))", "DateTime = date 2020-01-02T00:00:00 Unspecified",
     "DateTime = date 2020-02-01T00:00:00 Unspecified"},
    {"ReadDate text not a date", R"(H.ReadDate(V("\"not a date\"")))", "error FormatException"},
    {"ReadDate integer", R"(H.ReadDate(V("20200102")))", "error InvalidCastException"},
    {"ReadDate double", R"(H.ReadDate(V("1.5")))", "error InvalidCastException"},
    {"ReadDate boolean", R"(H.ReadDate(V("true")))", "error InvalidCastException"},
    {"ReadDate array", R"(H.ReadDate(V("[]")))", "error InvalidCastException"},
    {"ReadNullableDate null", R"(H.ReadNullableDate(V("null")))", "DateTime? = none"},
    {"ReadNullableDate date", "H.ReadNullableDate(V(" DATE "))", "DateTime? = date 2020-01-02T03:04:05 Utc"},

    // ReadObject.
    {"ReadObject no token", "H.ReadObject(null)", "object = none"},
    {"ReadObject null", R"(H.ReadObject(V("null")))", "object = none"},
    {"ReadObject undefined", R"(H.ReadObject(V("undefined")))", "object = none"},
    {"ReadObject nested array", R"(H.ReadObject(V("[1, \"a\", null, {\"k\":true}, [2]]")))",
     R"(object = object[] [long 1, string "a", none, JObject {"k":true}, object[] [long 2]])"},
    {"ReadObject object is the token itself", R"(Same(V("{\"a\":1}"), H.ReadObject))", "bool = bool true"},
    {"ReadObject object in array is the token itself", R"(SameElement(V("[{\"a\":1}]"), H.ReadObject))",
     "bool = bool true"},
    {"ReadObject integer", R"(H.ReadObject(V("12")))", "object = long 12"},
    {"ReadObject double", R"(H.ReadObject(V("1.5")))", "object = double 1.5"},
    {"ReadObject text", R"(H.ReadObject(V("\"x\"")))", R"(object = string "x")"},
    {"ReadObject boolean", R"(H.ReadObject(V("false")))", "object = bool false"},
    {"ReadObject date", "H.ReadObject(V(" DATE "))", "object = date 2020-01-02T03:04:05 Utc"},
    {"ReadObject big integer", R"(H.ReadObject(V(")" BIG R"(")))", "object = BigInteger " BIG},
    {"ReadObject other token is itself", R"(Same(new JProperty("p", 1), H.ReadObject))", "bool = bool true"},

    // ReadStronglyTypedObject.
    {"ReadStronglyTypedObject object", R"(H.ReadStronglyTypedObject<Address>(V("{\"city\":\"Oslo\"}")))",
     "Address = Address(Oslo)"},
    {"ReadStronglyTypedObject null", R"(H.ReadStronglyTypedObject<Address>(V("null")))", "Address = none"},
    {"ReadStronglyTypedObject absent", R"(H.ReadStronglyTypedObject<Address>(H.GetJToken<JObject>(O("{}"), "a")))",
     "Address = none"},
    {"ReadStronglyTypedObject array", R"(H.ReadStronglyTypedObject<Address>(V("[]")))", "error InvalidCastException"},
    {"ReadStronglyTypedObject value", R"(H.ReadStronglyTypedObject<Address>(V("1")))", "error InvalidCastException"},
    {"ReadStronglyTypedObject constructor error is not wrapped", R"(H.ReadStronglyTypedObject<Strict>(V("{}")))",
     "error JsonSerializationException"},
    {"ReadStronglyTypedObject internal class", R"(H.ReadStronglyTypedObject<Strict>(V("{\"count\":3}")))",
     "Strict = Strict(3)"},

    // ReadArray over a token and an element reader.
    {"ReadArray integers", R"(H.ReadArray<int>(V("[1, 2]"), H.ReadInteger))", "int[] = int[] [int 1, int 2]"},
    {"ReadArray empty", R"(H.ReadArray<int>(V("[]"), H.ReadInteger))", "int[] = int[] []"},
    {"ReadArray null", R"(H.ReadArray<int>(V("null"), H.ReadInteger))", "int[] = none"},
    {"ReadArray object", R"(H.ReadArray<int>(V("{}"), H.ReadInteger))", "error InvalidCastException"},
    {"ReadArray texts with null", R"(H.ReadArray<string>(V("[\"a\", null]"), H.ReadString))",
     R"(string[] = string[] [string "a", none])"},
    {"ReadArray nullable integers", R"(H.ReadArray<int?>(V("[1, null]"), H.ReadNullableInteger))",
     "int?[] = int?[] [int 1, none]"},
    {"ReadArray element error ends it", R"(H.ReadArray<int>(V("[1, null]"), H.ReadInteger))",
     "error JsonSerializationException"},
    {"ReadArray no reader", R"(H.ReadArray<int>(V("[1]"), null))", "error NullReferenceException"},
    {"ReadArray no reader, no elements", R"(H.ReadArray<int>(V("[]"), null))", "int[] = int[] []"},

    // ReadArray over an array token, an element reader and the array type.
    {"ReadArray typed arrays of arrays",
     R"((int[][])H.ReadArray<int>(H.GetJToken<JArray>(O("{\"g\":[[1,2],null,[]]}"), "g"), H.ReadInteger, typeof(int[][])))",
     "int[][] = int[][] [int[] [int 1, int 2], none, int[] []]"},
    {"ReadArray typed absent", R"(H.ReadArray<int>(H.GetJToken<JArray>(O("{}"), "g"), H.ReadInteger, typeof(int[])))",
     "Array = none"},
    {"ReadArray typed texts", R"((string[])H.ReadArray<string>(A("[\"a\",\"b\"]"), H.ReadString, typeof(string[])))",
     R"(string[] = string[] [string "a", string "b"])"},
    {"ReadArray typed three levels",
     R"((long[][][])H.ReadArray<long>(A("[[[1]], [], [null]]"), H.ReadLong, typeof(long[][][])))",
     "long[][][] = long[][][] [long[][] [long[] [long 1]], long[][] [], long[][] [none]]"},
    {"ReadArray typed objects",
     R"((Address[])H.ReadArray<Address>(A("[{\"city\":\"A\"}, null]"), H.ReadStronglyTypedObject<Address>, typeof(Address[])))",
     "Address[] = Address[] [Address(A), none]"},
    {"ReadArray typed untyped elements",
     R"((object[])H.ReadArray<object>(A("[1, [2]]"), H.ReadObject, typeof(object[])))",
     "object[] = object[] [long 1, object[] [long 2]]"},
    {"ReadArray typed value where an array is expected", R"(H.ReadArray<int>(A("[1]"), H.ReadInteger, typeof(int[][])))",
     "error InvalidCastException"},
    {"ReadArray typed element error", R"(H.ReadArray<int>(A("[\"x\"]"), H.ReadInteger, typeof(int[])))",
     "error InvalidCastException"},
    {"ReadArray typed not an array type", R"(H.ReadArray<int>(A("[1]"), H.ReadInteger, typeof(int)))",
     "error ArgumentException"},
    {"ReadArray typed no reader", R"(H.ReadArray<int>(A("[1]"), null, typeof(int[])))", "error NullReferenceException"},

    // ReadDictionary: never reads the members.
    {"ReadDictionary object with members", R"(H.ReadDictionary<int>(V("{\"a\":1,\"b\":2}")))",
     "Dictionary<string,int> = dictionary of 0"},
    {"ReadDictionary null", R"(H.ReadDictionary<int>(V("null")))", "Dictionary<string,int> = none"},
    {"ReadDictionary array", R"(H.ReadDictionary<int>(V("[]")))", "error InvalidCastException"},
    {"ReadDictionary value", R"(H.ReadDictionary<int>(V("1")))", "error InvalidCastException"},

    // The serialization error carries no message of its own.
    {"serialization error without message", "SerializationErrorHasDefaultMessage()", "bool = bool true"},

    // A class written the way the generator writes explicit-deserialisation classes.
    {"generated class reads its sample",
     R"(new Root(O("{\"name\":\"n\",\"count\":2,\"address\":{\"city\":\"C\"},\"extra\":[1],\"tags\":[\"t\"],)"
     R"(\"grid\":[[1],[2,3]],\"places\":[{\"city\":\"P\"}],\"scores\":{\"a\":1}}")))",
     R"(Root = Root(name string "n", count int 2, address Address(C), extra object[] [long 1], )"
     R"(tags string[] [string "t"], grid int[][] [int[] [int 1], int[] [int 2, int 3]], )"
     R"(places Address[] [Address(P)], scores dictionary of 0))"},
    {"generated class over nulls",
     R"(new Root(O("{\"name\":null,\"count\":null,\"address\":null,\"extra\":null,\"tags\":null,\"grid\":null,\"places\":null,\"scores\":null}")))",
     "Root = Root(name none, count none, address none, extra none, tags none, grid none, places none, scores none)"},
};

constexpr const char* kProgramHead = R"cs(// Runs reader cases and prints "<name>\t<result>" for each.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using System.Threading;
using Newtonsoft.Json;
using Newtonsoft.Json.Linq;
using H = Vantrel.JsonClassHelper;
using Vantrel;

namespace ReaderCases
{
    public class Address
    {
        public string City;
        public Address(JObject obj)
        {
            City = JsonClassHelper.ReadString(JsonClassHelper.GetJToken<JValue>(obj, "city"));
        }
        public override string ToString() { return "Address(" + (City ?? "none") + ")"; }
    }

    internal class Strict
    {
        public int Count;
        public Strict(JObject obj)
        {
            Count = JsonClassHelper.ReadInteger(JsonClassHelper.GetJToken<JValue>(obj, "count"));
        }
        public override string ToString() { return "Strict(" + Count + ")"; }
    }

    // The reading expressions as the generator writes them for each kind of member.
    public class Root
    {
        public string Name; public int? Count; public Address Address; public object Extra;
        public string[] Tags; public int[][] Grid; public Address[] Places; public Dictionary<string, int> Scores;
        public Root(JObject obj)
        {
            Name = JsonClassHelper.ReadString(JsonClassHelper.GetJToken<JValue>(obj, "name"));
            Count = JsonClassHelper.ReadNullableInteger(JsonClassHelper.GetJToken<JValue>(obj, "count"));
            Address = JsonClassHelper.ReadStronglyTypedObject<Address>(JsonClassHelper.GetJToken<JObject>(obj, "address"));
            Extra = JsonClassHelper.ReadObject(JsonClassHelper.GetJToken<JToken>(obj, "extra"));
            Tags = (string[])JsonClassHelper.ReadArray<string>(JsonClassHelper.GetJToken<JArray>(obj, "tags"), JsonClassHelper.ReadString, typeof(string[]));
            Grid = (int[][])JsonClassHelper.ReadArray<int>(JsonClassHelper.GetJToken<JArray>(obj, "grid"), JsonClassHelper.ReadInteger, typeof(int[][]));
            Places = (Address[])JsonClassHelper.ReadArray<Address>(JsonClassHelper.GetJToken<JArray>(obj, "places"), JsonClassHelper.ReadStronglyTypedObject<Address>, typeof(Address[]));
            Scores = (Dictionary<string, int>)JsonClassHelper.ReadDictionary<int>(JsonClassHelper.GetJToken<JObject>(obj, "scores"));
        }
        public override string ToString()
        {
            return "Root(name " + Program.Describe(Name) + ", count " + Program.Describe(Count) + ", address " + Program.Describe(Address)
                + ", extra " + Program.Describe(Extra) + ", tags " + Program.Describe(Tags) + ", grid " + Program.Describe(Grid)
                + ", places " + Program.Describe(Places) + ", scores " + Program.Describe(Scores) + ")";
        }
    }

    internal static class Program
    {
        static JObject O(string json) { return JObject.Parse(json); }
        static JArray A(string json) { return JArray.Parse(json); }
        static JToken V(string json) { return JObject.Parse("{\"v\":" + json + "}")["v"]; }
        static bool Same(JToken token, Func<JToken, object> read) { return ReferenceEquals(read(token), token); }
        static bool SameElement(JToken array, Func<JToken, object> read) { return ReferenceEquals(((object[])read(array))[0], array[0]); }

        static bool SerializationErrorHasDefaultMessage()
        {
            try { H.ReadInteger(null); }
            catch (JsonSerializationException e) { return e.Message == new JsonSerializationException().Message && e.InnerException == null; }
            return false;
        }

        static string TypeName(Type type)
        {
            if (type.IsArray) return TypeName(type.GetElementType()) + "[]";
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(Nullable<>)) return TypeName(type.GetGenericArguments()[0]) + "?";
            if (type.IsGenericType)
            {
                string name = type.Name.Substring(0, type.Name.IndexOf('`'));
                return name + "<" + string.Join(",", type.GetGenericArguments().Select(TypeName).ToArray()) + ">";
            }
            if (type == typeof(int)) return "int";
            if (type == typeof(long)) return "long";
            if (type == typeof(double)) return "double";
            if (type == typeof(bool)) return "bool";
            if (type == typeof(string)) return "string";
            if (type == typeof(object)) return "object";
            return type.Name;
        }

        internal static string Describe(object value)
        {
            if (value == null) return "none";
            if (value is string) return "string " + JsonConvert.ToString((string)value);
            if (value is bool) return "bool " + ((bool)value ? "true" : "false");
            if (value is int) return "int " + ((int)value).ToString(CultureInfo.InvariantCulture);
            if (value is long) return "long " + ((long)value).ToString(CultureInfo.InvariantCulture);
            if (value is double) return "double " + ((double)value).ToString("R", CultureInfo.InvariantCulture);
            if (value is DateTime)
            {
                DateTime d = (DateTime)value;
                return "date " + d.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss", CultureInfo.InvariantCulture) + " " + d.Kind;
            }
            if (value is JToken) return value.GetType().Name + " " + ((JToken)value).ToString(Formatting.None);
            if (value is IDictionary) return "dictionary of " + ((IDictionary)value).Count;
            if (value is Array)
            {
                Array array = (Array)value;
                List<string> items = new List<string>();
                foreach (object item in array) items.Add(Describe(item));
                return TypeName(value.GetType()) + " [" + string.Join(", ", items.ToArray()) + "]";
            }
            if (value is Address || value is Strict || value is Root) return value.ToString();
            return value.GetType().Name + " " + Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        static void Case<T>(string name, Func<T> run)
        {
            string result;
            try { result = TypeName(typeof(T)) + " = " + Describe(run()); }
            catch (Exception e) { result = "error " + e.GetType().Name; }
            Console.WriteLine(name + "\t" + result);
        }

        static int Main(string[] args)
        {
            // The text conversions follow the current culture: fix it for the whole run.
            CultureInfo culture = CultureInfo.GetCultureInfo(args[0]);
            Thread.CurrentThread.CurrentCulture = culture;
            Thread.CurrentThread.CurrentUICulture = culture;
)cs";

constexpr const char* kProgramTail = R"cs(            return 0;
        }
    }
}
)cs";

std::string CSharpString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string CasesProgram() {
    std::string program = kProgramHead;
    for (const ReaderCase& c : kCases)
        program += "            Case(" + CSharpString(c.name) + ", () => " + c.expression + ");\n";
    return program + kProgramTail;
}

std::map<std::string, std::string> ParseResults(const std::string& out) {
    std::map<std::string, std::string> results;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos) results[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return results;
}

// Compiles the helper with the cases program once for all tests of this file.
class JsonClassHelperTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        auto mono = MonoToolchain::Find();
        if (!mono) return;
        _mono = std::make_unique<MonoToolchain>(*mono);
        _folder = std::make_unique<TempDir>("jsonclasshelper");
        CSharpBuild build;
        build.assemblyName = "ReaderCases";
        build.sources = {CSharpSource::File(kHelperSource), CSharpSource::Text("ReaderCases.cs", CasesProgram())};
        build.flags = {"-warnaserror+"};
        _compiled = std::make_unique<testsupport::CSharpCompileResult>(_mono->Compile(build, _folder->Path()));
    }
    static void TearDownTestSuite() {
        _compiled.reset();
        _folder.reset();
        _mono.reset();
    }
    void SetUp() override {
        if (!_mono) AOT_TOOLCHAIN_MISSING(MonoToolchain::MissingReason());
        ASSERT_TRUE(_compiled->ok) << _compiled->Messages();
    }

    void RunUnder(const std::string& culture, bool german) {
        testsupport::ProcessResult run = _mono->Run(_compiled->assembly, {culture}, culture);
        ASSERT_EQ(run.exitCode, 0) << run.Output();
        std::map<std::string, std::string> results = ParseResults(run.out);
        for (const ReaderCase& c : kCases) {
            SCOPED_TRACE(c.name);
            auto found = results.find(c.name);
            ASSERT_NE(found, results.end()) << "no result; program output:\n" << run.Output();
            EXPECT_EQ(found->second, german && c.expectedGerman ? c.expectedGerman : c.expected) << c.expression;
        }
    }

    static inline std::unique_ptr<MonoToolchain> _mono;
    static inline std::unique_ptr<TempDir> _folder;
    static inline std::unique_ptr<testsupport::CSharpCompileResult> _compiled;
};

TEST_F(JsonClassHelperTest, ReadersUnderEnglishCulture) { RunUnder("en-US", false); }

// A comma decimal separator: text numbers and dates read differently, everything else alike.
TEST_F(JsonClassHelperTest, ReadersUnderGermanCulture) { RunUnder("de-DE", true); }

// The helper stays within what mcs compiles as C# 6, so projects on older compilers can use it.
TEST(JsonClassHelperSource, CompilesAloneAsLibraryWithoutWarnings) {
    auto mono = MonoToolchain::Find();
    if (!mono) AOT_TOOLCHAIN_MISSING(MonoToolchain::MissingReason());
    TempDir folder("jsonclasshelper-lib");
    CSharpBuild build;
    build.kind = CSharpBuild::Kind::Library;
    build.assemblyName = "Vantrel";
    build.languageVersion = "6";
    build.sources = {CSharpSource::File(kHelperSource)};
    build.flags = {"-warnaserror+", "-warn:4"};
    auto result = mono->Compile(build, folder.Path());
    EXPECT_TRUE(result.ok) << result.Messages();
}

}  // namespace
