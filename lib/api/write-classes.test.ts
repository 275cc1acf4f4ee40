// @vitest-environment node
// Every write of the client chooses, on its own call, whether it may wait in the outbox
// (`queueOffline: true`), is wanted now (`queueOffline: false`), only asks (`changesData: false`)
// or holds a secret (`carriesSecret: true`); and every write whose body has a field named like a
// credential says so. The calls are found in the source by the type checker, so a new call is
// caught the day it is written, and a shared options object (`{ ...publicCall }`) counts too.
import { readFileSync } from "node:fs";
import path from "node:path";
import ts from "typescript";
import { describe, expect, it } from "vitest";
import { isSecretFieldName } from "@/lib/offline/queueable";

const root = path.resolve(__dirname, "../..");
const WRITES = new Set(["post", "put", "patch", "delete"]);

interface WriteCall {
  where: string;
  name: string;
  method: string;
  /** The option of each kind, as the checker sees its literal type ("true", "false", "boolean"), or none. */
  options: Record<"queueOffline" | "changesData" | "carriesSecret" | "skipAuth", string | undefined>;
  /** Field names of the body's type, nested ones included. */
  fields: string[];
}

function surveyWrites(): WriteCall[] {
  const config = ts.parseJsonConfigFileContent(ts.readConfigFile(path.join(root, "tsconfig.json"), ts.sys.readFile).config, ts.sys, root);
  const sources = config.fileNames.filter((file) => /\/(lib|components|app)\//.test(file) && !/\.test\.tsx?$/.test(file));
  const program = ts.createProgram(sources, { ...config.options, incremental: false, noEmit: true });
  const checker = program.getTypeChecker();
  const calls: WriteCall[] = [];

  const optionOf = (type: ts.Type | undefined, name: string, at: ts.Node): string | undefined => {
    if (!type) return undefined;
    const kinds = (type.isUnion() ? type.types : [type]).map((member) => {
      const property = member.getProperty(name);
      return property ? checker.typeToString(checker.getTypeOfSymbolAtLocation(property, at)) : undefined;
    });
    // A union chooses only when each of its members does.
    return kinds.every((kind) => kind !== undefined) ? [...new Set(kinds)].join("|") : undefined;
  };

  const fieldsOf = (type: ts.Type, at: ts.Node, into: Set<string>, depth = 0): void => {
    if (depth > 4) return;
    if (type.isUnion() || type.isIntersection()) return type.types.forEach((member) => fieldsOf(member, at, into, depth));
    if (checker.isArrayType(type)) return fieldsOf(checker.getTypeArguments(type as ts.TypeReference)[0], at, into, depth + 1);
    if (!(type.flags & ts.TypeFlags.Object)) return;
    // Uploads are sent as they are and never queued; their methods are no fields.
    if (type.getSymbol()?.getName() === "FormData") return;
    for (const property of type.getProperties()) {
      into.add(property.getName());
      fieldsOf(checker.getTypeOfSymbolAtLocation(property, at), at, into, depth + 1);
    }
  };

  const nameOf = (node: ts.Node, file: ts.SourceFile): string => {
    const names: string[] = [];
    for (let n: ts.Node | undefined = node; n; n = n.parent) {
      if ((ts.isPropertyAssignment(n) || ts.isMethodDeclaration(n)) && n.name) names.unshift(n.name.getText(file));
      if (ts.isVariableDeclaration(n) || (ts.isFunctionDeclaration(n) && n.name)) {
        names.unshift(n.name!.getText(file));
        break;
      }
    }
    return names.join(".");
  };

  for (const file of program.getSourceFiles()) {
    if (!sources.includes(file.fileName)) continue;
    const visit = (node: ts.Node): void => {
      if (
        ts.isCallExpression(node) &&
        ts.isPropertyAccessExpression(node.expression) &&
        node.expression.expression.getText(file) === "apiClient" &&
        WRITES.has(node.expression.name.text)
      ) {
        const method = node.expression.name.text;
        const options = node.arguments[method === "delete" ? 1 : 2];
        const optionsType = options ? checker.getTypeAtLocation(options) : undefined;
        const body = method === "delete" ? undefined : node.arguments[1];
        const fields = new Set<string>();
        if (body) fieldsOf(checker.getTypeAtLocation(body), body, fields);
        const line = file.getLineAndCharacterOfPosition(node.getStart(file)).line + 1;
        calls.push({
          where: `${path.relative(root, file.fileName)}:${line}`,
          name: nameOf(node, file),
          method: method.toUpperCase(),
          options: {
            queueOffline: optionOf(optionsType, "queueOffline", node),
            changesData: optionOf(optionsType, "changesData", node),
            carriesSecret: optionOf(optionsType, "carriesSecret", node),
            skipAuth: optionOf(optionsType, "skipAuth", node),
          },
          fields: [...fields],
        });
      }
      ts.forEachChild(node, visit);
    };
    visit(file);
  }
  return calls;
}

const calls = surveyWrites();
/** A literal on every path of the call ("true", "false", or each by a condition); a plain `boolean` chooses nothing. */
const chosen = (value: string | undefined) => value !== undefined && value.split("|").every((kind) => kind === "true" || kind === "false");
const describeCall = (call: WriteCall) => `${call.name} (${call.method}, ${call.where})`;

describe("each write of the client says whether it may wait offline", () => {
  it("finds the writes of every API object", () => {
    // A guard on the walk itself: a broken survey would pass every rule below.
    expect(calls.length).toBeGreaterThan(400);
    expect(calls.some((call) => call.name === "suppliersApi.update" && call.method === "PATCH")).toBe(true);
  });

  it("has no write that left its class unchosen", () => {
    const unchosen = calls.filter(
      (call) => !chosen(call.options.queueOffline) && call.options.changesData !== "false" && call.options.carriesSecret !== "true",
    );
    expect(unchosen.map(describeCall)).toEqual([]);
  });

  it("never queues a write whose answer the screen opens or shows at once", () => {
    // The bank's consent link, the card provider's onboarding link, signing data, a new
    // document's number: each is used by the screen the moment it arrives.
    const now = ["openBankingApi.connect", "stripeApi.connect", "contractsApi.signNativePrepare", "contractsApi.adesStart", "invoicesApi.convertToInvoice", "coldChainApi.immobilize"];
    for (const name of now) {
      const found = calls.filter((call) => call.name === name);
      expect(found.length, name).toBeGreaterThan(0);
      for (const call of found) expect(call.options.queueOffline, describeCall(call)).toBe("false");
    }
  });

  it("declares every credential it sends", () => {
    const undeclared = calls
      .filter((call) => call.options.carriesSecret === undefined)
      .map((call) => ({ call, secrets: call.fields.filter(isSecretFieldName) }))
      .filter(({ secrets }) => secrets.length > 0)
      .map(({ call, secrets }) => `${describeCall(call)}: ${secrets.join(", ")}`);
    expect(undeclared).toEqual([]);
  });

  it("reads the source it walks", () => {
    // The stripe keys' call is found with its declared secret, so the rule above looks at real calls.
    const ownKeys = calls.find((call) => call.name === "stripeApi.setOwnKeys");
    expect(ownKeys?.options.carriesSecret).toBe("true");
    expect(ownKeys?.fields).toEqual(expect.arrayContaining(["secret_key"]));
    expect(readFileSync(path.join(root, "lib/api/stripe.ts"), "utf8")).toContain("setOwnKeys");
  });
});
