// The reads of the client as the type checker finds them in the source (lib, components, app):
// for each `apiClient.get<T>(path)`, where its answer type T holds text. The table it makes
// (read-types.json, made by `npm run read-types`) lets the request layer read an answer's texts
// as their types say, so a read added later is covered the day it is typed. Only the script and
// its test import this.
import path from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";
import type { ReadNode, ReadTypes } from "./read-types";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const DEPTH = 8;

type Shape = ReadNode | null;

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
const HOLE = "[^/]*";
// A parameter of the function that makes the path, to be given by each of its calls.
const PARAMETER = /\u0001([^\u0001]+)\u0001/g;

/**
 * "/facturi/${id}" → a pattern of the path: a hole matches a segment's text (an id) or a query at
 * its end; a hole of known text (a constant, a nested template, a helper's template) stands as
 * written; a parameter of the function that makes the path stands as `\u0001name\u0001`.
 */
function pathPattern(node: ts.Expression, checker: ts.TypeChecker, depth = 0): string | null {
  if (depth > 4) return HOLE;
  const type = checker.getTypeAtLocation(node);
  if (type.isStringLiteral()) return escape(type.value);
  if (ts.isStringLiteralLike(node)) return escape(node.text);
  if (ts.isParenthesizedExpression(node)) return pathPattern(node.expression, checker, depth);
  if (ts.isBinaryExpression(node) && node.operatorToken.kind === ts.SyntaxKind.PlusToken) {
    return (pathPattern(node.left, checker, depth + 1) ?? HOLE) + (pathPattern(node.right, checker, depth + 1) ?? HOLE);
  }
  if (ts.isIdentifier(node)) {
    const declaration = checker.getSymbolAtLocation(node)?.valueDeclaration;
    return declaration && ts.isParameter(declaration) && ts.isIdentifier(declaration.name) ? `\u0001${declaration.name.text}\u0001` : HOLE;
  }
  if (ts.isCallExpression(node)) {
    // A helper that writes the path ("tenant(id)"): its template, its own holes left open.
    const declaration = checker.getSymbolAtLocation(node.expression)?.valueDeclaration;
    const body = declaration && ts.isVariableDeclaration(declaration) && declaration.initializer && ts.isArrowFunction(declaration.initializer) ? declaration.initializer.body : undefined;
    if (body && !ts.isBlock(body) && (ts.isTemplateExpression(body) || ts.isTaggedTemplateExpression(body) || ts.isNoSubstitutionTemplateLiteral(body))) {
      return (pathPattern(body, checker, depth + 1) ?? HOLE).replace(PARAMETER, HOLE);
    }
    return HOLE;
  }
  const template = ts.isTaggedTemplateExpression(node) ? node.template : node;
  if (ts.isNoSubstitutionTemplateLiteral(template)) return escape(template.text);
  if (!ts.isTemplateExpression(template)) return depth === 0 ? null : HOLE;
  let out = escape(template.head.text);
  for (const span of template.templateSpans) out += (pathPattern(span.expression, checker, depth + 1) ?? HOLE) + escape(span.literal.text);
  return out;
}

/** The pattern with its query left out. */
const withoutQuery = (pattern: string) => {
  const query = pattern.indexOf("\\?");
  return query === -1 ? pattern : pattern.slice(0, query);
};

export interface ReadCall {
  where: string;
  pattern: string;
  shape: Shape;
}

export function surveyReads(): ReadCall[] {
  const config = ts.parseJsonConfigFileContent(ts.readConfigFile(path.join(root, "tsconfig.json"), ts.sys.readFile).config, ts.sys, root);
  const sources = config.fileNames.filter((file) => /\/(lib|components|app)\//.test(file) && !/\.test\.tsx?$/.test(file));
  const program = ts.createProgram(sources, { ...config.options, incremental: false, noEmit: true });
  const checker = program.getTypeChecker();

  const flat = (types: readonly ts.Type[]): ts.Type[] => types.flatMap((type) => (type.isUnion() ? flat(type.types) : [type]));
  const isText = (type: ts.Type) => !!(type.flags & (ts.TypeFlags.StringLike | ts.TypeFlags.StringLiteral));
  const isNumber = (type: ts.Type) => !!(type.flags & ts.TypeFlags.NumberLike);
  const isScalar = (type: ts.Type) => !!(type.flags & (ts.TypeFlags.NumberLike | ts.TypeFlags.BooleanLike | ts.TypeFlags.BigIntLike));
  const isRecord = (type: ts.Type): boolean =>
    type.isIntersection()
      ? type.types.every(isRecord)
      : !!(type.flags & ts.TypeFlags.Object) && !checker.isArrayType(type) && !checker.isTupleType(type) && type.getCallSignatures().length === 0;

  /** The shape of a value of these types, or null where nothing in it is text. */
  const shapeOf = (types: readonly ts.Type[], at: ts.Node, depth: number, missing: boolean): Shape => {
    const members = flat(types);
    if (depth > DEPTH || members.length === 0) return null;
    if (members.some((type) => type.flags & (ts.TypeFlags.Any | ts.TypeFlags.Unknown | ts.TypeFlags.TypeParameter))) return null;
    const optional = missing || members.some((type) => type.flags & (ts.TypeFlags.Undefined | ts.TypeFlags.Void));
    const nullable = members.some((type) => type.flags & ts.TypeFlags.Null);
    const kinds = members.filter((type) => !(type.flags & (ts.TypeFlags.Undefined | ts.TypeFlags.Void | ts.TypeFlags.Null)));
    if (kinds.length === 0) return null;
    // What stands in for a value of another kind: the field left out, null, or empty text.
    const fallback = optional ? "?" : nullable ? "0" : "";
    if (kinds.every(isText)) return `t${fallback}` as ReadNode;
    // An amount: no stand-in is a number, so one of another kind is left out.
    if (kinds.every(isNumber)) return nullable && !optional ? "n0" : "n?";
    if (kinds.some(isText) && kinds.every((type) => isText(type) || isScalar(type))) return `s${fallback}` as ReadNode;
    if (kinds.every((type) => checker.isArrayType(type))) {
      const element = shapeOf(
        kinds.map((type) => checker.getTypeArguments(type as ts.TypeReference)[0]),
        at,
        depth + 1,
        false,
      );
      return element === null ? null : { l: element };
    }
    if (kinds.every(isRecord)) {
      const fields: Record<string, ReadNode> = {};
      const names = new Set(kinds.flatMap((type) => checker.getPropertiesOfType(type).map((property) => property.getName())));
      for (const name of names) {
        const present = kinds.map((type) => checker.getPropertyOfType(type, name));
        const fieldTypes = present.flatMap((property) => (property ? [checker.getTypeOfSymbolAtLocation(property, at)] : []));
        // A field some members lack, or that is optional, may be missing.
        const maybeMissing = present.some((property) => !property || (property.flags & ts.SymbolFlags.Optional) !== 0);
        const field = shapeOf(fieldTypes, at, depth + 1, maybeMissing);
        if (field !== null) fields[name] = field;
      }
      const index = kinds.map((type) => type.getStringIndexType()).filter((type): type is ts.Type => !!type);
      const each = index.length === kinds.length ? shapeOf(index, at, depth + 1, true) : null;
      if (Object.keys(fields).length === 0 && each === null) return null;
      return each === null ? { f: fields } : { f: fields, m: each };
    }
    return null;
  };

  // Every call of the program, by the function it calls: a factory's reads are made by its calls.
  const callsOf = new Map<ts.Node, ts.CallExpression[]>();
  const reads: { node: ts.CallExpression; file: ts.SourceFile }[] = [];
  for (const file of program.getSourceFiles()) {
    if (!sources.includes(file.fileName)) continue;
    const visit = (node: ts.Node): void => {
      if (ts.isCallExpression(node)) {
        let symbol = checker.getSymbolAtLocation(node.expression);
        if (symbol && symbol.flags & ts.SymbolFlags.Alias) symbol = checker.getAliasedSymbol(symbol);
        const declaration = symbol?.valueDeclaration;
        if (declaration) callsOf.set(declaration, [...(callsOf.get(declaration) ?? []), node]);
        if (
          ts.isPropertyAccessExpression(node.expression) &&
          node.expression.expression.getText(file) === "apiClient" &&
          node.expression.name.text === "get" &&
          node.typeArguments?.[0] &&
          node.arguments[0]
        ) {
          reads.push({ node, file });
        }
      }
      ts.forEachChild(node, visit);
    };
    visit(file);
  }

  const holdsTypeParameter = (type: ts.Type, depth = 0): boolean => {
    if (depth > 4) return false;
    if (type.flags & ts.TypeFlags.TypeParameter) return true;
    if (type.isUnionOrIntersection()) return type.types.some((member) => holdsTypeParameter(member, depth + 1));
    return !!(type.flags & ts.TypeFlags.Object) && checker.getTypeArguments(type as ts.TypeReference).some((argument) => holdsTypeParameter(argument, depth + 1));
  };

  /** The function that declares the parameter the path names. */
  const factoryOf = (node: ts.Node, parameter: string): ts.SignatureDeclaration | null => {
    for (let at: ts.Node | undefined = node.parent; at; at = at.parent) {
      if (ts.isFunctionLike(at) && at.parameters.some((p) => ts.isIdentifier(p.name) && p.name.text === parameter)) return at;
    }
    return null;
  };
  const declarationOf = (factory: ts.SignatureDeclaration): ts.Node => (ts.isArrowFunction(factory) || ts.isFunctionExpression(factory)) && ts.isVariableDeclaration(factory.parent) ? factory.parent : factory;

  const calls: ReadCall[] = [];
  // A path chosen between two ("activeOnly ? …?is_active=true : …") is read by either.
  const choices = (node: ts.Expression): ts.Expression[] =>
    ts.isConditionalExpression(node) ? [...choices(node.whenTrue), ...choices(node.whenFalse)] : ts.isParenthesizedExpression(node) ? choices(node.expression) : [node];
  for (const { node, file, written } of reads.flatMap((read) => choices(read.node.arguments[0]).map((choice) => ({ ...read, written: pathPattern(choice, checker) })))) {
    if (written === null) continue;
    const where = `${path.relative(root, file.fileName)}:${file.getLineAndCharacterOfPosition(node.getStart(file)).line + 1}`;
    const answerType = checker.getTypeFromTypeNode(node.typeArguments![0]);
    const parameters = [...written.matchAll(PARAMETER)].map((match) => match[1]);
    const generic = holdsTypeParameter(answerType);
    const own = generic ? null : shapeOf([answerType], node, 0, false);
    if (parameters.length === 0 && !generic) {
      calls.push({ where, pattern: withoutQuery(written), shape: own });
      continue;
    }
    // A factory's read ("crud<Farm>('/agricultura/ferme')"): each call gives its path and its type,
    // where every call names the path's parts in literal text. Elsewhere a parameter is an id.
    const factory = parameters.length > 0 ? factoryOf(node, parameters[0]) : null;
    const method = node.parent;
    // Its type is that of the method made: only where the method answers the read itself.
    const name = ts.isArrowFunction(method) && method.body === node && ts.isPropertyAssignment(method.parent) ? method.parent.name.getText(file) : null;
    const made = (factory ? callsOf.get(declarationOf(factory)) ?? [] : []).map((call) => {
      let pattern = written;
      for (const [index, parameter] of factory!.parameters.entries()) {
        if (!ts.isIdentifier(parameter.name)) continue;
        const argument = call.arguments[index];
        const literal = argument ? checker.getTypeAtLocation(argument) : undefined;
        if (literal?.isStringLiteral()) pattern = pattern.split(`\u0001${parameter.name.text}\u0001`).join(escape(literal.value));
      }
      return { call, pattern };
    });
    const instantiated = made.length > 0 && made.every(({ pattern }) => !pattern.includes("\u0001")) && (!generic || name !== null);
    if (!instantiated) {
      calls.push({ where, pattern: withoutQuery(written.replace(PARAMETER, HOLE)), shape: own });
      continue;
    }
    for (const { call, pattern } of made) {
      let shape = own;
      if (generic) {
        const property = checker.getTypeAtLocation(call).getProperty(name!);
        const signature = property ? checker.getTypeOfSymbolAtLocation(property, call).getCallSignatures()[0] : undefined;
        shape = signature ? shapeOf([checker.getAwaitedType(signature.getReturnType()) ?? signature.getReturnType()], call, 0, false) : null;
      }
      const callFile = call.getSourceFile();
      calls.push({ where: `${where} (${path.relative(root, callFile.fileName)}:${callFile.getLineAndCharacterOfPosition(call.getStart(callFile)).line + 1})`, pattern: withoutQuery(pattern), shape });
    }
  }
  return calls;
}

/**
 * The table of the reads whose answers hold text. A path read under two types that do not agree
 * is left out: neither type can be trusted for it.
 */
export function readTypesTable(calls: ReadCall[] = surveyReads()): ReadTypes {
  const byPattern = new Map<string, string | null>();
  for (const call of calls) {
    const shape = call.shape === null ? null : JSON.stringify(call.shape);
    if (!byPattern.has(call.pattern)) byPattern.set(call.pattern, shape);
    else if (byPattern.get(call.pattern) !== shape) byPattern.set(call.pattern, "conflict");
  }
  // Shapes written once each and named by number: many reads share a record.
  const shapes: ReadNode[] = [];
  const numbered = new Map<string, number>();
  const reads: [string, number][] = [];
  for (const [pattern, shape] of [...byPattern].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
    // A path made elsewhere ("${base}…") is no read's own pattern.
    if (shape === null || shape === "conflict" || !pattern.startsWith("/")) continue;
    if (!numbered.has(shape)) {
      numbered.set(shape, shapes.length);
      shapes.push(JSON.parse(shape) as ReadNode);
    }
    reads.push([pattern, numbered.get(shape)!]);
  }
  return { shapes, reads };
}
