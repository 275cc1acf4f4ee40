import { SensorsPage } from "@/components/agriculture/DevicesPages";

export default function Page() {
  return <SensorsPage />;
}
