import type { CmrNote } from "@/lib/api/cmr";

/** The goods box: the description, the package count when known (0 too), the weight only above 0. */
export function goodsLine(note: Pick<CmrNote, "goods_description" | "packages_count" | "gross_weight_kg">): string {
  let line = note.goods_description;
  if (note.packages_count != null) line += ` · ${note.packages_count} colete`;
  if (note.gross_weight_kg != null && note.gross_weight_kg > 0) line += ` · ${note.gross_weight_kg} kg`;
  return line;
}

export function takingOverText(note: Pick<CmrNote, "place_taking_over" | "date_taking_over">): string {
  return note.place_taking_over + (note.date_taking_over ? ` · ${note.date_taking_over}` : "");
}

/** The sheet's boxes, in the convention's order of this form. */
export function cmrBoxes(note: CmrNote): Array<{ number: string; title: string; lines: string[]; wide?: boolean }> {
  return [
    { number: "1", title: "Expeditor", lines: [note.sender_name, note.sender_address] },
    { number: "2", title: "Destinatar", lines: [note.consignee_name, note.consignee_address] },
    { number: "3", title: "Loc livrare", lines: [note.place_delivery] },
    { number: "4", title: "Loc/dată preluare", lines: [takingOverText(note)] },
    { number: "16", title: "Transportator", lines: [note.carrier_name, note.carrier_address] },
    { number: "25", title: "Vehicul / Șofer", lines: [`${note.vehicle_plate} · ${note.driver_name}`] },
    { number: "6-9", title: "Natura mărfii / colete / greutate", lines: [goodsLine(note)], wide: true },
    { number: "13", title: "Instrucțiuni expeditor", lines: [note.instructions], wide: true },
  ];
}
