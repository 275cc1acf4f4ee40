import type { ETransportGoodsLine, ETransportOperation, ETransportWrite } from "@/lib/api/etransport";
import { dividedBy, exact, toCents, toNumber } from "@/lib/sales/exact";

export interface GoodsLineForm {
  nc_code: string;
  product_name: string;
  quantity: string;
  unit: string;
  unit_value: string;
  weight_kg: string;
}

export interface DeclarationForm {
  operation_type: ETransportOperation;
  transport_date: string;
  estimated_arrival_date: string;
  pickup_address: string;
  delivery_address: string;
  vehicle_plate: string;
  trailer_plate: string;
  driver_name: string;
  driver_cnp: string;
  goods: GoodsLineForm[];
}

export const emptyGoodsLine = (): GoodsLineForm => ({ nc_code: "", product_name: "", quantity: "1", unit: "buc", unit_value: "0", weight_kg: "0" });

export const emptyDeclaration = (today: string): DeclarationForm => ({
  operation_type: "domestic",
  transport_date: today,
  estimated_arrival_date: "",
  pickup_address: "",
  delivery_address: "",
  vehicle_plate: "",
  trailer_plate: "",
  driver_name: "",
  driver_cnp: "",
  goods: [emptyGoodsLine()],
});

/** Plates are kept in capitals as they are typed: "b 12 abc" is "B 12 ABC". */
export const upperPlate = (typed: string): string => typed.toUpperCase();

/** Saving waits for every goods line to have a product name. */
export const canSaveDeclaration = (f: DeclarationForm, saving: boolean): boolean => !saving && f.goods.every((g) => g.product_name.trim() !== "");

const num = (text: string) => toNumber(exact(text));

/**
 * The request: the optional keys only once entered; the form has no country fields, so both
 * countries are "RO", and the goods are in lei.
 */
export function declarationBody(f: DeclarationForm): ETransportWrite {
  const body: ETransportWrite = {
    operation_type: f.operation_type,
    transport_date: f.transport_date,
    pickup_address: f.pickup_address,
    delivery_address: f.delivery_address,
    pickup_country: "RO",
    delivery_country: "RO",
    vehicle_plate: f.vehicle_plate,
    driver_name: f.driver_name,
    goods_currency: "RON",
    goods: f.goods.map((g) => {
      const line: ETransportGoodsLine = { product_name: g.product_name, quantity: num(g.quantity), unit: g.unit, unit_value: num(g.unit_value), weight_kg: num(g.weight_kg) };
      if (g.nc_code !== "") line.nc_code = g.nc_code;
      return line;
    }),
  };
  if (f.estimated_arrival_date !== "") body.estimated_arrival_date = f.estimated_arrival_date;
  if (f.trailer_plate !== "") body.trailer_plate = f.trailer_plate;
  if (f.driver_cnp !== "") body.driver_cnp = f.driver_cnp;
  return body;
}

/** The total weight in whole kilograms, halves up: "1250.600" is "1251 kg". */
export function weightText(kg: string | number | null | undefined): string {
  // Whole cents of kg/100 are kg rounded to a whole number, halves going up.
  return `${toCents(dividedBy(exact(kg ?? 0), exact(100)))} kg`;
}
