import { FuelPage } from "@/components/transport/upkeep/FuelPage";

export default function Page() {
  return <FuelPage />;
}
