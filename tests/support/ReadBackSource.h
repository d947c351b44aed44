#pragma once
// The start of the C# class ReadBack that the compile tests run under mono: the usings and
// Same, which compares a sample's JSON with what the generated classes serialise back (every
// member of the sample present, numbers within rounding, dates as instants). Each test adds
// its own Check or Main and the closing brace.
namespace testsupport {

inline constexpr const char* kReadBackHead = R"cs(
using System;
using System.Collections.Generic;
using System.IO;
using Newtonsoft.Json;
using Newtonsoft.Json.Linq;

public static class ReadBack
{
    static void Same(JToken e, JToken a, string path, List<string> errors)
    {
        bool eNull = e == null || e.Type == JTokenType.Null || e.Type == JTokenType.Undefined;
        bool aNull = a == null || a.Type == JTokenType.Null || a.Type == JTokenType.Undefined;
        if (eNull || aNull) { if (eNull != aNull) errors.Add(path + ": " + e + " read as " + a); return; }
        if (e.Type == JTokenType.Object)
        {
            if (a.Type != JTokenType.Object) { errors.Add(path + ": object read as " + a.Type); return; }
            foreach (JProperty p in ((JObject)e).Properties())
                Same(p.Value, ((JObject)a)[p.Name], path + "." + p.Name, errors);
            return;
        }
        if (e.Type == JTokenType.Array)
        {
            JArray ea = (JArray)e;
            JArray aa = a as JArray;
            if (aa == null || aa.Count != ea.Count) { errors.Add(path + ": array read as " + a); return; }
            for (int i = 0; i < ea.Count; i++) Same(ea[i], aa[i], path + "[" + i + "]", errors);
            return;
        }
        if ((e.Type == JTokenType.Integer || e.Type == JTokenType.Float) &&
            (a.Type == JTokenType.Integer || a.Type == JTokenType.Float))
        {
            double x = (double)e, y = (double)a;
            if (Math.Abs(x - y) > 1e-9 * Math.Max(1.0, Math.Abs(x))) errors.Add(path + ": " + x + " read as " + y);
            return;
        }
        if (e.Type == JTokenType.Date && a.Type == JTokenType.Date)
        {
            if (((DateTime)e).ToUniversalTime() != ((DateTime)a).ToUniversalTime()) errors.Add(path + ": date " + e + " read as " + a);
            return;
        }
        if (!JToken.DeepEquals(e, a)) errors.Add(path + ": " + e + " read as " + a);
    }
)cs";

}  // namespace testsupport
