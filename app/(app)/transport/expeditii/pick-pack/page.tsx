import { PickPackShipPage } from "@/components/transport/shipments/PickPackShipPage";

export default function Page() {
  return <PickPackShipPage />;
}
