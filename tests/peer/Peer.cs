// A second, independent writer and reader of the save files: the runtime's own binary formatter.
// The save tests run it to check that our files read there and that its files read in the game.
//
//   mono Peer.exe COMMANDS      runs each line of the COMMANDS file and prints one line per command:
//     write-player FILE STYLE SCORE COINS TUTORIAL     STYLE: types (member types sent) | notypes
//     write-characters FILE STYLE V...
//     write-player-extended FILE SCORE COINS TUTORIAL  a later PlayerData: members reordered, extra
//     write-characters-extended FILE V...              members of many kinds, another library
//     write-other FILE                                 a class of another name, same fields
//     read FILE      prints "PlayerData S C True|False", "CharactersData N V..." or "error ..."
using System;
using System.IO;
using System.Linq;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class PlayerData {
  public int score;
  public int coins;
  public bool tutorialViewed;
  public PlayerData(int score, int coins, bool tutorialViewed) {
    this.score = score;
    this.coins = coins;
    this.tutorialViewed = tutorialViewed;
  }
}

[Serializable]
public class CharactersData {
  public int[] characters;
  public CharactersData(int[] characters) { this.characters = characters; }
}

[Serializable]
public class PlayerStats {
  public int score;
  public int coins;
  public bool tutorialViewed;
}

// Written under the name PlayerData from another library, as a later version of the game might.
[Serializable]
public class ExtendedPlayer : ISerializable {
  public int score, coins;
  public bool tutorialViewed;
  public void GetObjectData(SerializationInfo info, StreamingContext context) {
    info.FullTypeName = "PlayerData";
    info.AssemblyName = "Orbitfall.Next, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
    info.AddValue("nickname", "Ана");
    info.AddValue("tutorialViewed", tutorialViewed);
    info.AddValue("history", new long[] {1, -2, long.MaxValue});
    info.AddValue("backups", new PlayerData[] {new PlayerData(1, 2, false), null,
                                               new PlayerData(3, 4, true)});
    info.AddValue("coins", coins);
    info.AddValue("tags", new object[] {null, null, null, "x", 5, null, 2.5});
    info.AddValue("grid", new int[2, 3]);
    info.AddValue("initial", 'é');
    info.AddValue("ratio", 1.5m);
    info.AddValue("names", new string[] {"a", null, "a"});
    info.AddValue("score", score);
  }
}

[Serializable]
public class ExtendedCharacters : ISerializable {
  public int[] characters;
  public void GetObjectData(SerializationInfo info, StreamingContext context) {
    info.FullTypeName = "CharactersData";
    info.AssemblyName = "Orbitfall.Next, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
    info.AddValue("owner", new PlayerData(7, 8, true));
    info.AddValue("previous", new PlayerData(9, 10, false));
    info.AddValue("characters", characters);
    info.AddValue("when", new DateTime(2020, 1, 2));
  }
}

// Our files name our own library; bind the two record classes by name alone.
public class RecordBinder : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    if (typeName == "PlayerData") return typeof(PlayerData);
    if (typeName == "CharactersData") return typeof(CharactersData);
    throw new SerializationException("not a save record: " + typeName);
  }
}

public static class Peer {
  static void Write(string file, object record, string style) {
    var formatter = new BinaryFormatter();
    formatter.TypeFormat =
        style == "notypes" ? FormatterTypeStyle.TypesWhenNeeded : FormatterTypeStyle.TypesAlways;
    using (var stream = File.Create(file)) formatter.Serialize(stream, record);
  }

  static int[] Ints(string[] words, int from) {
    return words.Skip(from).Select(int.Parse).ToArray();
  }

  static string Read(string file) {
    try {
      var formatter = new BinaryFormatter();
      formatter.Binder = new RecordBinder();
      object o;
      using (var stream = File.OpenRead(file)) o = formatter.Deserialize(stream);
      var p = o as PlayerData;
      if (p != null) return "PlayerData " + p.score + " " + p.coins + " " + p.tutorialViewed;
      var c = o as CharactersData;
      if (c != null) {
        return "CharactersData " + c.characters.Length +
               string.Concat(c.characters.Select(v => " " + v));
      }
      return "error unexpected " + o.GetType().Name;
    } catch (Exception e) {
      return "error " + e.GetType().Name + ": " + e.Message.Replace('\n', ' ');
    }
  }

  static string Run(string[] w) {
    switch (w[0]) {
      case "write-player":
        Write(w[1], new PlayerData(int.Parse(w[3]), int.Parse(w[4]), bool.Parse(w[5])), w[2]);
        return "ok";
      case "write-characters":
        Write(w[1], new CharactersData(Ints(w, 3)), w[2]);
        return "ok";
      case "write-player-extended":
        Write(w[1], new ExtendedPlayer {score = int.Parse(w[2]), coins = int.Parse(w[3]),
                                        tutorialViewed = bool.Parse(w[4])}, "types");
        return "ok";
      case "write-characters-extended":
        Write(w[1], new ExtendedCharacters {characters = Ints(w, 2)}, "types");
        return "ok";
      case "write-other":
        Write(w[1], new PlayerStats {score = 1, coins = 2, tutorialViewed = true}, "types");
        return "ok";
      case "read":
        return Read(w[1]);
    }
    return "error unknown command " + w[0];
  }

  public static int Main(string[] args) {
    foreach (var line in File.ReadAllLines(args[0])) {
      if (line.Trim().Length == 0) continue;
      Console.WriteLine(Run(line.Split(new[] {' '}, StringSplitOptions.RemoveEmptyEntries)));
    }
    return 0;
  }
}
