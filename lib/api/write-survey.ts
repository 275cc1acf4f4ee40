// The writes of the client as the type checker finds them in the source (lib, components, app),
// for the tests that hold a rule over every write: a new call is caught the day it is written,
// and a shared options object (`{ ...publicCall }`) counts too. Only tests import it.
import path from "node:path";
import ts from "typescript";

const root = path.resolve(__dirname, "../..");
const WRITES = new Set(["post", "put", "patch", "delete"]);

/** A list field of a body or an answer: its element's fields, or null for a list of plain values. */
export interface ListField {
  field: string;
  lineFields: string[] | null;
}

export interface WriteCall {
  where: string;
  name: string;
  method: string;
  /** The path as called, each `${…}` standing as "7" and a query left out. */
  path: string;
  /** The option of each kind, as the checker sees its literal type ("true", "false", "boolean"), or none. */
  options: Record<"queueOffline" | "changesData" | "carriesSecret" | "skipAuth" | "showsOnRead", string | undefined>;
  /** Field names of the body's type, nested ones included. */
  fields: string[];
  /** The body's own list fields. */
  lists: ListField[];
  /** The list fields of the answer the call is typed with (the record, for most writes). */
  answerLists: ListField[];
  /** The path's leading literal text ("/contracte/" of apiPath`/contracte/${id}/meta`); empty when it is built elsewhere. */
  pathHead: string;
  /** The body is form data (an upload). */
  formData: boolean;
}

/** "/inventariere/${id}" → "/inventariere/7"; a query (`?…`, `buildQueryString(…)`) is cut. */
function samplePath(text: string): string {
  let out = text.replace(/^apiPath\s*/, "");
  // Template holes, nested templates included, stand as one segment.
  for (let guard = 0; guard < 10 && /\$\{/.test(out); guard++) out = out.replace(/\$\{[^{}]*\}/g, "7");
  out = out.replace(/apiPath/g, "").replace(/[`"']/g, "");
  const cut = out.search(/[?\s+]/);
  return cut === -1 ? out : out.slice(0, cut);
}

function pathHeadOf(node: ts.Expression | undefined): string {
  if (!node) return "";
  if (ts.isStringLiteralLike(node)) return node.text;
  if (ts.isTemplateExpression(node)) return node.head.text;
  if (ts.isTaggedTemplateExpression(node)) return pathHeadOf(node.template);
  return "";
}

export function surveyWrites(): WriteCall[] {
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

  const arrayElement = (type: ts.Type): ts.Type | null => {
    const members = (type.isUnion() ? type.types : [type]).filter((member) => !(member.flags & (ts.TypeFlags.Null | ts.TypeFlags.Undefined)));
    const array = members.find((member) => checker.isArrayType(member));
    return array ? checker.getTypeArguments(array as ts.TypeReference)[0] : null;
  };

  const listsOf = (type: ts.Type | undefined, at: ts.Node): ListField[] => {
    if (!type || type.flags & (ts.TypeFlags.Any | ts.TypeFlags.Unknown)) return [];
    const out: ListField[] = [];
    const members = type.isUnion() ? type.types : [type];
    for (const member of members) {
      if (!(member.flags & ts.TypeFlags.Object) || checker.isArrayType(member) || member.getSymbol()?.getName() === "FormData") continue;
      for (const property of member.getProperties()) {
        const element = arrayElement(checker.getTypeOfSymbolAtLocation(property, at));
        if (!element || out.some((list) => list.field === property.getName())) continue;
        const lineTypes = (element.isUnion() ? element.types : [element]).filter((t) => t.flags & (ts.TypeFlags.Object | ts.TypeFlags.Intersection) && !checker.isArrayType(t));
        const lineFields = lineTypes.length ? [...new Set(lineTypes.flatMap((t) => checker.getPropertiesOfType(t).map((p) => p.getName())))] : null;
        out.push({ field: property.getName(), lineFields });
      }
    }
    return out;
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
        const answer = node.typeArguments?.[0] ? checker.getTypeFromTypeNode(node.typeArguments[0]) : undefined;
        const bodyType = body ? checker.getTypeAtLocation(body) : undefined;
        const line = file.getLineAndCharacterOfPosition(node.getStart(file)).line + 1;
        calls.push({
          where: `${path.relative(root, file.fileName)}:${line}`,
          name: nameOf(node, file),
          method: method.toUpperCase(),
          path: node.arguments[0] ? samplePath(node.arguments[0].getText(file)) : "",
          options: {
            queueOffline: optionOf(optionsType, "queueOffline", node),
            changesData: optionOf(optionsType, "changesData", node),
            carriesSecret: optionOf(optionsType, "carriesSecret", node),
            skipAuth: optionOf(optionsType, "skipAuth", node),
            showsOnRead: optionOf(optionsType, "showsOnRead", node),
          },
          fields: [...fields],
          lists: body && bodyType ? listsOf(bodyType, body) : [],
          answerLists: listsOf(answer, node),
          pathHead: pathHeadOf(node.arguments[0]),
          formData: bodyType?.getSymbol()?.getName() === "FormData",
        });
      }
      ts.forEachChild(node, visit);
    };
    visit(file);
  }
  return calls;
}
